/*
 * Each question is about the stream picked by current_: the method first clears its out-value,
 * then CheckCurrent confirms an open file and an index in range, then MediaFile answers,
 * preferring what a ScanTimeline reading found over what the demuxer stated. SetFilename picks
 * stream 0 again, and ScanTimeline hands its reading to the file through Adopt, which can add or
 * drop streams and so change later answers.
 */
#include "MediaDetector.h"

#include <limits>

#include "OfferedMediaTypes.h"
#include "TimelineScan.h"

HRESULT MediaDetector::SetFilename(const std::string& path) {
  // Reset before opening, so a failed open also leaves stream 0 picked.
  current_ = 0;
  return file_.Open(path);
}

HRESULT MediaDetector::GetOutputStreams(int32_t* count) const {
  if (!count) return E_POINTER;
  *count = 0;
  if (!file_.IsOpen()) return MG_E_WRONG_STATE;
  *count = static_cast<int32_t>(file_.Streams().size());
  return S_OK;
}

HRESULT MediaDetector::SetCurrentStream(int32_t stream) {
  if (!file_.IsOpen()) return MG_E_WRONG_STATE;
  if (stream < 0 || stream >= static_cast<int32_t>(file_.Streams().size())) return MG_E_NO_STREAM;
  current_ = stream;
  return S_OK;
}

HRESULT MediaDetector::CheckCurrent() const {
  if (!file_.IsOpen()) return MG_E_WRONG_STATE;
  // Only the upper bound needs checking: SetCurrentStream refuses negatives, yet Adopt can shorten
  // the stream list after a stream was picked.
  if (current_ >= static_cast<int32_t>(file_.Streams().size())) return MG_E_NO_STREAM;
  return S_OK;
}

HRESULT MediaDetector::GetStreamType(keGuid* majorType) const {
  if (!majorType) return E_POINTER;
  *majorType = GUID_NULL;
  const HRESULT check = CheckCurrent();
  if (Failed(check)) return check;
  *majorType = file_.Streams()[current_].kind == StreamKind::Audio ? MEDIATYPE_Audio : MEDIATYPE_Video;
  return S_OK;
}

HRESULT MediaDetector::GetStreamMediaType(MediaType* type) const {
  if (!type) return E_POINTER;
  *type = MediaType();
  const HRESULT check = CheckCurrent();
  if (Failed(check)) return check;
  const std::vector<MediaType> offered = OfferedMediaTypes(file_, static_cast<size_t>(current_));
  if (offered.empty()) {
    // The container does not say enough to describe the decoded data; the
    // major type is still known.
    GetStreamType(&type->majortype);
    // The caller still gets the major type, with every other field left at its default.
    return S_FALSE;
  }
  *type = offered.front();
  return S_OK;
}

HRESULT MediaDetector::GetPictureSize(int32_t* width, int32_t* height) const {
  if (!width || !height) return E_POINTER;
  *width = *height = 0;
  const HRESULT check = CheckCurrent();
  if (Failed(check)) return check;
  if (file_.Streams()[current_].kind != StreamKind::Video) return E_FAIL;
  const AVCodecParameters* parameters = file_.Parameters(static_cast<size_t>(current_));
  if (!parameters) return E_FAIL;
  *width = parameters->width;
  *height = parameters->height;
  return S_OK;
}

HRESULT MediaDetector::GetStreamLength(double* seconds) const {
  if (!seconds) return E_POINTER;
  *seconds = -1.0;
  const HRESULT check = CheckCurrent();
  if (Failed(check)) return check;
  return file_.StreamLength(static_cast<size_t>(current_), seconds) ? S_OK : S_FALSE;
}

HRESULT MediaDetector::GetFrameRate(double* fps) const {
  if (!fps) return E_POINTER;
  *fps = 0.0;
  const HRESULT check = CheckCurrent();
  if (Failed(check)) return check;
  if (file_.Streams()[current_].kind != StreamKind::Video) return E_FAIL;
  return file_.StatedFrameRate(static_cast<size_t>(current_), fps) ? S_OK : S_FALSE;
}

HRESULT MediaDetector::GetMeasuredFrameRate(double* fps) const {
  if (!fps) return E_POINTER;
  *fps = std::numeric_limits<double>::quiet_NaN();
  const HRESULT check = CheckCurrent();
  if (Failed(check)) return check;
  const FileTimeline* timeline = file_.Timeline();
  const TimelineStream* known = timeline ? timeline->Stream(file_.Streams()[current_].index) : nullptr;
  // Written as a negated comparison, so a NaN rate is refused as well as zero or a negative one.
  if (!known || !(known->measuredFrameRate > 0.0)) return S_FALSE;
  *fps = known->measuredFrameRate;
  return S_OK;
}

HRESULT MediaDetector::ScanTimeline(std::shared_ptr<const FileTimeline>* timeline, const std::atomic<bool>* stop) {
  if (!timeline) return E_POINTER;
  timeline->reset();
  if (!file_.IsOpen()) return MG_E_WRONG_STATE;
  *timeline = ::ScanTimeline(file_, stop);
  // A null reading counts as aborted only when a stop flag was given and is set; otherwise it is a
  // failure.
  if (!*timeline) return stop && *stop ? E_ABORT : E_FAIL;
  // Adopt leaves the file as it was when the reading's streams disagree with this opening, yet
  // S_OK is still returned with the reading.
  file_.Adopt(*timeline);
  return S_OK;
}

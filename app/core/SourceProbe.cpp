/*
 * Asks the factory for a media-info object on the path, copies its facts into a SourceProbe,
 * derives the verdict and a readable problem, then closes and deletes the object; it also gives
 * the fixed text for a source that will not be encoded.
 */
#include "SourceProbe.h"

#include "keFactory.h"
#include "dshow/keMediaInfo.h"

SourceProbe ProbeSource(keFactory& factory, const std::string& path, const keReadThroughControl* control) {
  keAbstractMediaInfo* info = factory.CreateMediaInfo(path.c_str(), control);
  SourceProbe probe;
  // A zero width or height does not spoil `good`: Encodable checks the picture apart.
  probe.good = info->IsOpened() && info->HasAudio() && !info->IsAudioNotRendered() && info->IsRenderable() &&
               !info->IsVideoNotRendered();
  probe.width = info->GetWidth();
  probe.height = info->GetHeight();
  probe.frameRate = info->GetFrameRate();
  probe.channels = info->GetChannels();
  probe.sampleRate = info->GetSampleRate();
  probe.duration = info->GetDuration();
  const std::string why = info->GetFailureReason();
  // Any failure reason marks the file unreadable, even one that opened.
  probe.unreadable = !why.empty();
  // The first failing check names the problem: an opened file without audio reads "has no audio"
  // even when its picture is zero-sized too.
  if (!info->IsOpened()) probe.problem = "cannot be opened as a media file" + (why.empty() ? "" : ": " + why);
  else if (!info->IsRenderable() && !why.empty()) probe.problem = "cannot be read: " + why;
  else if (!info->HasAudio()) probe.problem = "has no audio: a source needs video and audio";
  else if (info->IsAudioNotRendered()) probe.problem = "has audio that cannot be decoded";
  else if (!info->IsRenderable() || info->IsVideoNotRendered()) probe.problem = "has video that cannot be decoded";
  else if (probe.width == 0 || probe.height == 0) probe.problem = "has no picture: a source needs video and audio";
  // Every fact is copied out before the object is closed and deleted.
  info->CloseMediaDet();
  delete info;
  return probe;
}

std::string UnencodableSourceMessage() {
  return "Unable to find any audio/video codec.\n\n"
         "Perhaps an appropriate audio/video codec is not present in the system.\n\n"
         "Try to download it by visiting the appropriate website.\n";
}

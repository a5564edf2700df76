/*
 * Lists the media types offered for one of a MediaFile's streams, most preferred first. A video
 * stream offers its own pixel layout, when it maps to a subtype, then every subtype of a fixed
 * conversion order, all at even picture sizes and the stated frame rate. An audio stream offers
 * PCM at its own rate and channel count, then stereo. Parameters come through MediaFile, so a late
 * stream's come from the adopted timeline.
 */
#include "OfferedMediaTypes.h"

namespace {

// The stream's own subtype is left out of this walk, so no type is offered twice.
const keGuid* const kConversionOrder[] = {
    &MEDIASUBTYPE_IYUV, &MEDIASUBTYPE_YV12, &MEDIASUBTYPE_YUY2,  &MEDIASUBTYPE_UYVY,
    &MEDIASUBTYPE_YVYU, &MEDIASUBTYPE_AYUV, &MEDIASUBTYPE_RGB32, &MEDIASUBTYPE_RGB24,
};

std::vector<MediaType> OfferedVideoTypes(const MediaFile& file, size_t streamIndex) {
  const AVCodecParameters* parameters = file.Parameters(streamIndex);
  if (!parameters) return {};
  const int width = EvenPictureSize(parameters->width);
  const int height = EvenPictureSize(parameters->height);
  // EvenPictureSize keeps only 0 at 0, so this refuses streams whose container states no picture
  // size.
  if (width == 0 || height == 0) return {};
  double fps = 0.0;
  int64_t timePerFrame = 0;
  // In 100-ns units, rounded: 25 fps gives 400000, 29.97 fps gives 333667; 0 when no rate is
  // stated.
  if (file.StatedFrameRate(streamIndex, &fps) && fps > 0.0)
    timePerFrame = static_cast<int64_t>(static_cast<double>(kUnitsPerSecond) / fps + 0.5);

  std::vector<MediaType> types;
  const keGuid own = SubtypeOfPixelFormat(static_cast<AVPixelFormat>(parameters->format));
  if (own != GUID_NULL) types.push_back(MakeVideoType(own, width, height, timePerFrame));
  for (const keGuid* subtype : kConversionOrder)
    if (*subtype != own) types.push_back(MakeVideoType(*subtype, width, height, timePerFrame));
  return types;
}

std::vector<MediaType> OfferedAudioTypes(const MediaFile& file, size_t streamIndex) {
  const AVCodecParameters* parameters = file.Parameters(streamIndex);
  if (!parameters) return {};
  const int channels = parameters->ch_layout.nb_channels;
  const int rate = parameters->sample_rate;
  if (channels <= 0 || rate <= 0) return {};
  std::vector<MediaType> types;
  // A stereo stream gets one type; a mono one gets mono, then stereo.
  if (channels != 2) types.push_back(MakePcmAudioType(channels, rate));
  types.push_back(MakePcmAudioType(2, rate));
  return types;
}

}  // namespace

// `streamIndex` is a position in Streams(), not a container index, and must lie within it.
std::vector<MediaType> OfferedMediaTypes(const MediaFile& file, size_t streamIndex) {
  return file.Streams()[streamIndex].kind == StreamKind::Video ? OfferedVideoTypes(file, streamIndex)
                                                               : OfferedAudioTypes(file, streamIndex);
}

keGuid SubtypeOfPixelFormat(AVPixelFormat format) {
  switch (format) {
    case AV_PIX_FMT_YUV420P:
    case AV_PIX_FMT_YUVJ420P:  // the same planes; only the value range differs
      return MEDIASUBTYPE_IYUV;
    case AV_PIX_FMT_YUYV422: return MEDIASUBTYPE_YUY2;
    case AV_PIX_FMT_UYVY422: return MEDIASUBTYPE_UYVY;
    case AV_PIX_FMT_YVYU422: return MEDIASUBTYPE_YVYU;
    case AV_PIX_FMT_BGRA:
    case AV_PIX_FMT_BGR0: return MEDIASUBTYPE_RGB32;
    case AV_PIX_FMT_BGR24: return MEDIASUBTYPE_RGB24;
    // Formats not listed give no own type; only the conversions are offered.
    default: return GUID_NULL;
  }
}

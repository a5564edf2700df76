#include "MediaFile.h"

#include <algorithm>
#include <mutex>

#include "ReadPastEagain.h"
#include "platform/keFileKind.h"
#include "platform/keMemoryRoom.h"

namespace {

void QuietenFfmpeg() {
  // Broken files make the demuxers and decoders complain on stderr; the
  // engine reports failures through its results, not through a console.
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

std::string ErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

bool IsUsableRate(AVRational rate) { return rate.num > 0 && rate.den > 0; }

/// What the heap must still give for a demuxer's want of memory to be no
/// shortage: as much as a demuxer's buffers take.
constexpr size_t kShortageProbeBytes = size_t{1} << 20;

constexpr AVRational kUnits = {1, static_cast<int>(kUnitsPerSecond)};

}  // namespace

HRESULT MediaFile::Open(const std::string& path) {
  QuietenFfmpeg();
  context_.reset();
  streams_.clear();
  failureReason_.clear();
  timeline_.reset();
  path_ = path;

  // Before the demuxer sees it: a named pipe would block the open (and be
  // read twice over), a device or a folder gives no media.
  if (!kePlatform::CheckSourceFile(path, &failureReason_)) return MG_E_CANNOT_OPEN_FILE;
  // A local file and nothing else: given to the demuxer as it stands, a name
  // such as "clip:final.mp4" or "file:x.mp4" would be read as a protocol.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  AVFormatContext* raw = nullptr;
  int error = avformat_open_input(&raw, ("file:" + path).c_str(), nullptr, &options);
  av_dict_free(&options);
  if (error < 0) {
    failureReason_ = "cannot open \"" + path + "\": " + ErrorText(error);
    return MG_E_CANNOT_OPEN_FILE;
  }
  FormatContextPtr context(raw);
  error = avformat_find_stream_info(context.get(), nullptr);
  if (error < 0) {
    failureReason_ = "cannot read the streams of \"" + path + "\": " + ErrorText(error);
    return MG_E_CANNOT_OPEN_FILE;
  }
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    const AVStream* stream = context->streams[i];
    if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) continue;
    const AVMediaType type = stream->codecpar->codec_type;
    if (type == AVMEDIA_TYPE_AUDIO) streams_.push_back({static_cast<int>(i), StreamKind::Audio});
    else if (type == AVMEDIA_TYPE_VIDEO) streams_.push_back({static_cast<int>(i), StreamKind::Video});
  }
  context_ = std::move(context);
  return S_OK;
}

void MediaFile::Adopt(std::shared_ptr<const FileTimeline> timeline) {
  if (!timeline || !context_) return;
  // What damage made into a stream of its own is none of the file's.
  std::vector<MediaFileStream> kept;
  for (const MediaFileStream& entry : streams_) {
    const bool stray =
        std::find(timeline->strays.begin(), timeline->strays.end(), entry.index) != timeline->strays.end();
    if (!stray) kept.push_back(entry);
  }
  // Read from its start, the same file numbers its streams alike; a reading
  // that disagrees with this opening is of another file.
  for (const MediaFileStream& entry : kept) {
    const TimelineStream* known = timeline->Stream(entry.index);
    if (!known || known->kind != entry.kind) return;
  }
  streams_ = std::move(kept);
  timeline_ = std::move(timeline);
  for (const TimelineStream& stream : timeline_->streams)
    if (Find(stream.index) < 0) streams_.push_back({stream.index, stream.kind});
}

int MediaFile::Find(int index) const {
  for (size_t i = 0; i < streams_.size(); ++i)
    if (streams_[i].index == index) return static_cast<int>(i);
  return -1;
}

AVStream* MediaFile::Stream(size_t i) const {
  const int index = streams_[i].index;
  return index < static_cast<int>(context_->nb_streams) ? context_->streams[index] : nullptr;
}

const TimelineStream* MediaFile::Known(size_t i) const {
  return timeline_ ? timeline_->Stream(streams_[i].index) : nullptr;
}

const AVCodecParameters* MediaFile::Parameters(size_t i) const {
  const TimelineStream* known = Known(i);
  if (known && known->parameters) return known->parameters.get();
  const AVStream* stream = Stream(i);
  return stream ? stream->codecpar : nullptr;
}

AVRational MediaFile::TimeBase(size_t i) const {
  if (const AVStream* stream = Stream(i)) return stream->time_base;
  const TimelineStream* known = Known(i);
  return known ? known->timeBase : AVRational{1, static_cast<int>(kUnitsPerSecond)};
}

int MediaFile::ReadPacket(AVPacket* packet, bool* skipped) {
  AVFormatContext* context = context_.get();
  auto position = [&] { return context->pb ? avio_tell(context->pb) : int64_t{-1}; };
  for (int refused = 0;; ++refused) {
    const int result = ReadPastEagain([&] { return av_read_frame(context, packet); }, position, skipped);
    if (result != AVERROR(ENOMEM)) return result;
    // A demuxer that takes a damaged size field at its word asks for a
    // packet larger than any memory: with room in the heap, that is damage
    // (read on past it, as FFmpeg's command line does; the demuxer has gone
    // on to the next packet), not a shortage. One that asks again and again
    // is no longer reading.
    if (kePlatform::MemoryRunsShort(kShortageProbeBytes)) return result;
    if (refused >= kMostStalledReads) return AVERROR_INVALIDDATA;
    if (skipped) *skipped = true;
  }
}

bool MediaFile::StreamLength(size_t i, double* seconds) const {
  const TimelineStream* known = Known(i);
  if (known && known->end >= 0) {
    *seconds = static_cast<double>(known->end) / kUnitsPerSecond;
    return true;
  }
  const AVStream* stream = Stream(i);
  if (!stream) {
    *seconds = -1.0;
    return false;
  }
  const int64_t fileStart = FileStart();
  int64_t end = 0;
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
    const int64_t start =
        stream->start_time != AV_NOPTS_VALUE ? av_rescale_q(stream->start_time, stream->time_base, kUnits) : fileStart;
    end = start + av_rescale_q(stream->duration, stream->time_base, kUnits);
  } else if (context_->duration != AV_NOPTS_VALUE && context_->duration > 0) {
    end = fileStart + av_rescale_q(context_->duration, AV_TIME_BASE_Q, kUnits);
  } else {
    *seconds = -1.0;
    return false;
  }
  *seconds = static_cast<double>(std::max<int64_t>(0, end - Origin())) / kUnitsPerSecond;
  return true;
}

bool MediaFile::StatedFrameRate(size_t i, double* fps) const {
  *fps = 0.0;
  AVRational rate{0, 1}, baseRate{0, 1};
  const TimelineStream* known = Known(i);
  if (known && known->parameters) {
    rate = known->frameRate;
    baseRate = known->baseFrameRate;
  } else if (const AVStream* stream = Stream(i)) {
    rate = stream->avg_frame_rate;
    baseRate = stream->r_frame_rate;
  }
  if (IsUsableRate(rate)) {
    *fps = av_q2d(rate);
    return true;
  }
  // The base rate is a guess from the time stamps; trust it only when it
  // looks like a frame rate rather than a clock rate.
  if (IsUsableRate(baseRate) && av_q2d(baseRate) <= 500.0) {
    *fps = av_q2d(baseRate);
    return true;
  }
  return false;
}

int64_t MediaFile::Origin() const {
  if (timeline_) return timeline_->origin;
  for (const MediaFileStream& entry : streams_) {
    if (entry.kind != StreamKind::Video) continue;
    const AVStream* video = context_->streams[entry.index];
    if (video->start_time != AV_NOPTS_VALUE) return av_rescale_q(video->start_time, video->time_base, kUnits);
    break;
  }
  return FileStart();
}

int64_t MediaFile::FileStart() const {
  if (context_->start_time == AV_NOPTS_VALUE) return 0;
  return av_rescale_q(context_->start_time, AV_TIME_BASE_Q, kUnits);
}

CodecContextPtr OpenDecoder(const AVCodecParameters* parameters, AVRational timeBase) {
  if (!parameters) return nullptr;
  const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
  if (!codec) return nullptr;
  CodecContextPtr context(avcodec_alloc_context3(codec));
  if (!context) return nullptr;
  if (avcodec_parameters_to_context(context.get(), parameters) < 0) return nullptr;
  context->pkt_timebase = timeBase;
  if (avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
  return context;
}

bool DescribesDecodedData(const AVCodecParameters& parameters) {
  if (parameters.codec_type == AVMEDIA_TYPE_VIDEO) return parameters.width > 0 && parameters.height > 0;
  return parameters.sample_rate > 0 && parameters.ch_layout.nb_channels > 0;
}

int EvenPictureSize(int size) {
  if (size <= 0) return 0;
  if (size == 1) return 2;
  return size & ~1;
}

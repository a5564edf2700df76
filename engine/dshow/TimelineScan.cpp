#include "TimelineScan.h"

#include <algorithm>
#include <limits>
#include <map>
#include <new>
#include <numeric>
#include <vector>

#include "DamageWatch.h"
#include "JoinFinder.h"
#include "MediaFile.h"
#include "ScannedPacket.h"
#include "StampJudge.h"
#include "keFrameRateProbe.h"

namespace {

constexpr AVRational kUnits = {1, static_cast<int>(kUnitsPerSecond)};

/// A stream with fewer packets than this, beside a stream of its kind with
/// kStraySiblingFactor times as many, is a damaged packet id or stream id,
/// not a stream of the file.
constexpr size_t kStrayPackets = 16;
constexpr size_t kStraySiblingFactor = 50;

/// How much of a video stream's start its rate is measured over, as the
/// frame-rate probe does for a stream that is there from the start.
constexpr int64_t kRateMeasureSpan = kUnitsPerSecond;

bool IsMediaStream(const AVStream& stream) {
  if (stream.disposition & AV_DISPOSITION_ATTACHED_PIC) return false;
  const AVMediaType type = stream.codecpar->codec_type;
  return type == AVMEDIA_TYPE_AUDIO || type == AVMEDIA_TYPE_VIDEO;
}

/// What the reading keeps of one stream's packets as they come.
class StreamReading {
 public:
  explicit StreamReading(const AVStream& stream)
      : stream_(stream), bound_(DurationBoundFor(*stream.codecpar, RateOf(stream), stream.time_base)) {}

  /// Fills in `packet`'s times from `raw`, in 100-ns units of the file's clock.
  void Take(const AVPacket& raw, ScannedPacket* packet) {
    const int64_t duration = bound_.Bound(OwnDuration(raw));
    packet->duration = static_cast<int32_t>(
        std::min<int64_t>(av_rescale_q(duration, stream_.time_base, kUnits), std::numeric_limits<int32_t>::max()));
    const int64_t stamp = raw.dts != AV_NOPTS_VALUE ? raw.dts : raw.pts;
    if (stamp != AV_NOPTS_VALUE) packet->stamp = av_rescale_q(stamp, stream_.time_base, kUnits);
    int64_t shown = raw.pts;
    if (raw.dts != AV_NOPTS_VALUE) {
      // A packet that states no presentation time (the last ones of an MPEG
      // stream, often) is shown as long after its decoding as the one before.
      if (shown != AV_NOPTS_VALUE) delay_ = shown - raw.dts;
      else shown = raw.dts + delay_;
    }
    if (shown != AV_NOPTS_VALUE) packet->shown = av_rescale_q(shown, stream_.time_base, kUnits);
  }

  int64_t lastPosition = -1;
  size_t count = 0;

 private:
  static AVRational RateOf(const AVStream& stream) {
    AVRational rate = stream.avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = stream.r_frame_rate;
    return rate;
  }

  /// The packet's own length, or one frame at the stated rate for a video
  /// packet that states none; the stream's time base.
  int64_t OwnDuration(const AVPacket& packet) const {
    if (packet.duration > 0) return packet.duration;
    if (stream_.codecpar->codec_type != AVMEDIA_TYPE_VIDEO) return 0;
    const AVRational rate = RateOf(stream_);
    if (rate.num <= 0 || rate.den <= 0) return 0;
    return av_rescale_q(1, av_inv_q(rate), stream_.time_base);
  }

  const AVStream& stream_;
  const DurationBound bound_;
  int64_t delay_ = 0;
};

/// One stream's packets laid on the joined timeline: where it starts and
/// where its data end.
struct StreamSpan {
  bool timed = false;
  int64_t start = 0;
  int64_t end = 0;
  /// Where its first packet lies in the file; -1 when it has none.
  int64_t firstPosition = -1;
  /// Video: whether its first timed packet is a whole picture, and where
  /// its first whole picture is shown.
  bool startsWhole = false;
  int64_t firstWhole = kNoTime;
  /// Video: its first second of packets, for its rate.
  int64_t rateFrames = 0;
  int64_t rateEnd = 0;
  size_t packets = 0;
  int64_t bytes = 0;

  void Add(const ScannedPacket& packet, int64_t shift) {
    if (firstPosition < 0) firstPosition = packet.position;
    ++packets;
    bytes += packet.size;
    if (!packet.Timed() || packet.Shown() == kNoTime) return;
    const int64_t shown = packet.Shown() + shift;
    if (!timed) {
      start = shown;
      startsWhole = packet.key;
    }
    if (packet.key && firstWhole == kNoTime) firstWhole = shown;
    end = timed ? std::max(end, shown + packet.duration) : shown + packet.duration;
    timed = true;
    if (shown < start + kRateMeasureSpan) {
      ++rateFrames;
      rateEnd = std::max(rateEnd, shown + packet.duration);
    }
  }
  /// Media time; -1 when no packet stated a time.
  int64_t End(int64_t origin) const { return timed ? std::max<int64_t>(0, end - origin) : -1; }
};

/// For a stream that the opening of the file found without the parameters
/// of its decoded data (its first packets lie beyond what FFmpeg probes):
/// probes the file again from where its first packet lies.
void LookAtLateStream(const MediaFile& file, TimelineStream* stream) {
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  av_dict_set_int(&options, "skip_initial_bytes", stream->firstPosition, 0);
  AVFormatContext* raw = nullptr;
  const int opened = avformat_open_input(&raw, ("file:" + file.Path()).c_str(), file.Context()->iformat, &options);
  av_dict_free(&options);
  if (opened < 0) return;
  FormatContextPtr context(raw);
  if (avformat_find_stream_info(context.get(), nullptr) < 0) return;
  const AVMediaType type = stream->kind == StreamKind::Video ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO;
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    const AVStream& found = *context->streams[i];
    if (found.id != stream->id || found.codecpar->codec_type != type || !DescribesDecodedData(*found.codecpar))
      continue;
    CodecParametersPtr parameters(avcodec_parameters_alloc());
    if (!parameters || avcodec_parameters_copy(parameters.get(), found.codecpar) < 0) return;
    stream->parameters = std::move(parameters);
    stream->frameRate = found.avg_frame_rate;
    stream->baseFrameRate = found.r_frame_rate;
    return;
  }
}

/// The first stream of `kind` among `spans` that is no stray, or null.
const StreamSpan* FirstOfKind(const AVFormatContext& context, const std::map<int, StreamSpan>& spans,
                              const std::vector<int>& strays, AVMediaType kind) {
  for (const auto& [index, span] : spans) {
    if (context.streams[index]->codecpar->codec_type != kind) continue;
    if (std::find(strays.begin(), strays.end(), index) != strays.end()) continue;
    return &span;
  }
  return nullptr;
}

/// Where media time 0 lies: the first picture, as for any file. But where
/// the first part of a join has no picture, the file's start, so that the
/// part is not cut; and where the first pictures are not whole (damage at
/// the start cost them their key frame), the first whole picture or the
/// sound before it, whichever comes first, so that the sound is kept and
/// the picture stands at its own time.
int64_t ChooseOrigin(const MediaFile& file, const std::vector<TimelineJoin>& joins,
                     const std::map<int, StreamSpan>& spans, const std::vector<int>& strays) {
  const AVFormatContext& context = *file.Context();
  const StreamSpan* video = FirstOfKind(context, spans, strays, AVMEDIA_TYPE_VIDEO);
  const int64_t secondPart = joins.empty() ? std::numeric_limits<int64_t>::max() : joins.front().position;
  const bool pictureFirst = video && video->firstPosition >= 0 && video->firstPosition < secondPart;
  if (!joins.empty() && !pictureFirst) {
    bool found = false;
    int64_t start = 0;
    for (const auto& [index, span] : spans) {
      if (!span.timed || span.firstPosition < 0 || span.firstPosition >= secondPart) continue;
      if (std::find(strays.begin(), strays.end(), index) != strays.end()) continue;
      start = found ? std::min(start, span.start) : span.start;
      found = true;
    }
    return found ? start : file.Origin();
  }
  if (!video || !video->timed || video->startsWhole || video->firstWhole == kNoTime) return file.Origin();
  int64_t origin = video->firstWhole;
  const StreamSpan* audio = FirstOfKind(context, spans, strays, AVMEDIA_TYPE_AUDIO);
  if (audio && audio->timed && audio->firstPosition < secondPart) origin = std::min(origin, audio->start);
  return origin;
}

/// The streams that are damage rather than streams of the file.
std::vector<int> FindStrays(const MediaFile& file, const std::map<int, StreamSpan>& spans,
                            const std::vector<TimelineStream>& streams) {
  const AVFormatContext& context = *file.Context();
  std::vector<int> strays;
  for (const TimelineStream& stream : streams) {
    const auto span = spans.find(stream.index);
    if (span == spans.end()) continue;
    // Found late, and nothing in it that a decoder takes.
    bool stray = stream.late && !stream.parameters;
    // A sliver beside a stream of its kind that holds the data.
    for (const auto& [index, other] : spans) {
      if (index == stream.index || stray) continue;
      if (context.streams[index]->codecpar->codec_type != context.streams[stream.index]->codecpar->codec_type) continue;
      stray = span->second.packets < kStrayPackets && other.packets >= kStraySiblingFactor * span->second.packets;
    }
    if (stray) strays.push_back(stream.index);
  }
  return strays;
}

/// Every packet's place and times, in the order the demuxer gives them, to
/// the end of the file or the first read error; false when `stop` turned
/// true first.
bool ReadPackets(MediaFile& file, const std::atomic<bool>* stop, std::vector<ScannedPacket>* packets) {
  AVFormatContext* context = file.Context();
  PacketPtr packet(av_packet_alloc());
  if (!packet) throw std::bad_alloc();
  std::map<int, StreamReading> readings;
  int64_t lastPosition = 0;
  for (;;) {
    if (stop && *stop) return false;
    bool demuxerSkipped = false;
    if (file.ReadPacket(packet.get(), &demuxerSkipped) < 0) break;
    const AVStream& stream = *context->streams[packet->stream_index];
    ScannedPacket scanned;
    scanned.stream = packet->stream_index;
    scanned.size = packet->size;
    scanned.head = packet->pos >= 0;
    scanned.key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
    scanned.demuxerSkipped = demuxerSkipped;
    StreamReading& reading = readings.try_emplace(packet->stream_index, stream).first->second;
    scanned.position = packet->pos >= 0 ? packet->pos : reading.lastPosition >= 0 ? reading.lastPosition : lastPosition;
    reading.lastPosition = scanned.position;
    lastPosition = std::max(lastPosition, scanned.position);
    if (IsMediaStream(stream)) reading.Take(*packet, &scanned);
    else scanned.head = false;
    packets->push_back(scanned);
    av_packet_unref(packet.get());
  }
  return true;
}

std::shared_ptr<const FileTimeline> Scan(MediaFile& file, const std::atomic<bool>* stop) {
  AVFormatContext* context = file.Context();
  if (!context) return nullptr;

  // Which streams the opening described: another opening of the file finds
  // no more, whatever this reading teaches the demuxer on its way.
  std::vector<bool> described;
  for (unsigned i = 0; i < context->nb_streams; ++i)
    described.push_back(DescribesDecodedData(*context->streams[i]->codecpar));
  const bool followsJoins = file.HasDiscontinuousTimes();

  std::vector<ScannedPacket> packets;
  if (!ReadPackets(file, stop, &packets)) return nullptr;

  // The file in the order it lies: the times are judged, and the joins
  // found, by the packets around each in the file, not by when a parser
  // let one go.
  std::vector<uint32_t> byteOrder(packets.size());
  std::iota(byteOrder.begin(), byteOrder.end(), 0u);
  std::stable_sort(byteOrder.begin(), byteOrder.end(),
                   [&](uint32_t a, uint32_t b) { return packets[a].position < packets[b].position; });
  JudgeStamps(&packets, byteOrder);
  JoinFinder joinFinder;
  if (followsJoins) {
    for (const uint32_t i : byteOrder) {
      const ScannedPacket& scanned = packets[i];
      if (scanned.Timed())
        joinFinder.Place(scanned.stream, scanned.stamp, scanned.duration, scanned.position, scanned.size);
    }
    joinFinder.Finish();
  }
  auto timeline = std::make_shared<FileTimeline>();
  timeline->joins = joinFinder.Joins();

  // On the joined timeline, in the order the demuxer gave them.
  std::map<int, StreamSpan> spans;
  DamageWatch damage(followsJoins, timeline->joins);
  for (const ScannedPacket& scanned : packets) {
    const AVStream& stream = *context->streams[scanned.stream];
    const bool media = IsMediaStream(stream);
    const int64_t shift = PartShift(timeline->joins, PartAt(timeline->joins, scanned.position));
    damage.Add(scanned, media ? stream.codecpar->codec_type : AVMEDIA_TYPE_UNKNOWN, shift);
    if (media) spans[scanned.stream].Add(scanned, shift);
  }

  for (unsigned i = 0; i < context->nb_streams; ++i) {
    const AVStream& stream = *context->streams[i];
    if (!IsMediaStream(stream)) continue;
    TimelineStream entry;
    entry.index = static_cast<int>(i);
    entry.kind = stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO ? StreamKind::Video : StreamKind::Audio;
    entry.id = stream.id;
    entry.timeBase = stream.time_base;
    const auto found = spans.find(entry.index);
    if (found != spans.end()) {
      entry.firstPosition = found->second.firstPosition;
      entry.measuredFrameRate =
          keRateFromCount(static_cast<double>(found->second.rateFrames), found->second.start, found->second.rateEnd);
    }
    entry.late = i >= described.size() || !described[i];
    if (entry.late && entry.firstPosition >= 0) LookAtLateStream(file, &entry);
    timeline->streams.push_back(std::move(entry));
  }
  timeline->strays = FindStrays(file, spans, timeline->streams);
  timeline->origin = ChooseOrigin(file, timeline->joins, spans, timeline->strays);
  auto isStray = [&](int index) {
    return std::find(timeline->strays.begin(), timeline->strays.end(), index) != timeline->strays.end();
  };
  bool haveVideo = false, haveAudio = false;
  for (TimelineStream& entry : timeline->streams) {
    const auto found = spans.find(entry.index);
    if (found != spans.end()) entry.end = found->second.End(timeline->origin);
    if (isStray(entry.index)) {
      damage.Stray(found->second.start, found->second.bytes);
      continue;
    }
    int64_t& firstOfKind = entry.kind == StreamKind::Video ? timeline->videoEnd : timeline->audioEnd;
    bool& seenKind = entry.kind == StreamKind::Video ? haveVideo : haveAudio;
    if (!seenKind) firstOfKind = entry.end;
    seenKind = true;
  }
  timeline->streams.erase(std::remove_if(timeline->streams.begin(), timeline->streams.end(),
                                         [&](const TimelineStream& entry) { return isStray(entry.index); }),
                          timeline->streams.end());
  for (const ScannedPacket& scanned : packets) {
    if (!scanned.head || !(scanned.refused || scanned.shownRefused)) continue;
    RefusedStamp refused;
    refused.stream = scanned.stream;
    refused.position = scanned.position;
    refused.onlyShown = !scanned.refused;
    timeline->refused.push_back(refused);
  }
  std::sort(timeline->refused.begin(), timeline->refused.end());
  timeline->damage = damage.Places(timeline->origin);
  return timeline;
}

}  // namespace

std::shared_ptr<const FileTimeline> ScanTimeline(MediaFile& file, const std::atomic<bool>* stop) {
  try {
    return Scan(file, stop);
  } catch (const std::bad_alloc&) {
    // What a reading keeps of every packet is the one large thing it holds.
    return nullptr;
  }
}

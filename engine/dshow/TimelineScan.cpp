#include "TimelineScan.h"

#include <algorithm>
#include <map>
#include <vector>

#include "JoinFinder.h"
#include "MediaFile.h"

namespace {

constexpr AVRational kUnits = {1, static_cast<int>(kUnitsPerSecond)};

/// A jump forward in the packets' byte positions larger than this is data
/// the demuxer skipped over; a container's own structures between packets
/// (headers, index chunks) are usually smaller.
constexpr int64_t kLargestByteGap = 64 * 1024;

bool IsMediaStream(const AVStream& stream) {
  if (stream.disposition & AV_DISPOSITION_ATTACHED_PIC) return false;
  const AVMediaType type = stream.codecpar->codec_type;
  return type == AVMEDIA_TYPE_AUDIO || type == AVMEDIA_TYPE_VIDEO;
}

/// One stream's packets as they pass: where it starts and where its data end
/// on the joined timeline.
class StreamEnd {
 public:
  explicit StreamEnd(const AVStream& stream) : stream_(stream) {}

  /// `shift` (100-ns units) puts the packet on the joined timeline.
  void Add(const AVPacket& packet, int64_t shift) {
    int64_t shown = packet.pts;
    if (packet.dts != AV_NOPTS_VALUE) {
      // A packet that states no presentation time (the last ones of an MPEG
      // stream, often) is shown as long after its decoding as the one before.
      if (shown != AV_NOPTS_VALUE) delay_ = shown - packet.dts;
      else shown = packet.dts + delay_;
    }
    if (shown == AV_NOPTS_VALUE) return;
    const int64_t start = av_rescale_q(shown, stream_.time_base, kUnits) + shift;
    const int64_t end = av_rescale_q(shown + Duration(packet), stream_.time_base, kUnits) + shift;
    if (!timed_) start_ = start;
    end_ = timed_ ? std::max(end_, end) : end;
    timed_ = true;
  }

  /// The packet's own length, or one frame at the stated rate for a video
  /// packet that states none; the stream's time base.
  int64_t Duration(const AVPacket& packet) const {
    if (packet.duration > 0) return packet.duration;
    if (stream_.codecpar->codec_type != AVMEDIA_TYPE_VIDEO) return 0;
    AVRational rate = stream_.avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = stream_.r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) return 0;
    return av_rescale_q(1, av_inv_q(rate), stream_.time_base);
  }

  bool Timed() const { return timed_; }
  /// Where the first timed packet is shown, 100-ns units of the joined clock.
  int64_t Start() const { return start_; }
  /// Media time; -1 when no packet stated a time.
  int64_t End(int64_t origin) const { return timed_ ? std::max<int64_t>(0, end_ - origin) : -1; }

 private:
  const AVStream& stream_;
  int64_t delay_ = 0;
  int64_t start_ = 0;
  int64_t end_ = 0;
  bool timed_ = false;
};

struct ScannedStream {
  explicit ScannedStream(const AVStream& stream) : end(stream) {}
  StreamEnd end;
  int64_t firstPosition = -1;
};

/// A stream whose times jump by more than this many of its packets across
/// data the demuxer skipped lost data there; a packet or two is the jitter
/// of a variable rate or a repeated field.
constexpr int64_t kMostPacketsMissing = 2;

/// How many packets after a jump in the byte positions a jump in a stream's
/// times is taken to go with it: every stream of a well-interleaved file
/// comes by then.
constexpr int kPacketsThatConfirmASkip = 64;

/// Where the data that the demuxer skipped over lie.
class SkipWatch {
 public:
  /// `inFileOrder`: the demuxer reads the file from start to end (a
  /// transport or program stream's), so that a packet out of byte order is
  /// one it held across a skip (the part of a packet before the damage,
  /// given when it gave up on it), not a sign of reading by an index.
  explicit SkipWatch(bool inFileOrder) : inFileOrder_(inFileOrder) {}

  /// Every packet of the file, with whether the demuxer said it skipped
  /// data before it and how far the file's times had got (joined clock).
  void Add(const AVPacket& packet, bool demuxerSkipped, int64_t reached) {
    if (pending_ > 0) --pending_;
    const int64_t gap = packet.pos >= 0 ? packet.pos - std::max<int64_t>(0, furthest_) : 0;
    if (demuxerSkipped || (packet.pos >= 0 && furthest_ >= 0 && gap > kLargestByteGap)) {
      Stretch stretch;
      stretch.found.at = reached;
      stretch.found.bytes = std::max<int64_t>(0, gap);
      stretch.found.certain = demuxerSkipped;
      stretch.demuxerSaid = demuxerSkipped;
      stretches_.push_back(stretch);
      pending_ = kPacketsThatConfirmASkip;
    }
    if (packet.pos < 0) return;
    // A demuxer that reads by an index rather than in file order jumps
    // about: its jumps say nothing.
    if (!inFileOrder_ && packet.pos + packet.size + kLargestByteGap < furthest_) sequential_ = false;
    furthest_ = std::max(furthest_, packet.pos + packet.size);
  }

  /// An audio or video packet of `stream` decoded at `time` (joined clock)
  /// for `duration` (0 when unknown), after Add took it. A transport
  /// stream's demuxer that finds the next packet's start within its search
  /// says nothing of what it skipped; the times of the streams that lost
  /// data there do.
  void Follow(int stream, int64_t time, int64_t duration) {
    Track& track = tracks_[stream];
    const size_t skips = stretches_.size();
    if (track.seen && track.skipsBefore != skips && pending_ > 0 && track.step > 0 &&
        time - track.last > (kMostPacketsMissing + 1) * track.step)
      stretches_.back().found.certain = true;
    if (duration > 0) track.step = duration;
    else if (track.seen && time > track.last) track.step = time - track.last;
    track.seen = true;
    track.last = time;
    track.skipsBefore = skips;
  }

  void Fill(FileTimeline* timeline) const {
    for (const Stretch& stretch : stretches_) {
      if (!sequential_ && !stretch.demuxerSaid) continue;
      SkippedStretch found = stretch.found;
      found.at = std::max<int64_t>(0, found.at - timeline->origin);
      timeline->skipped.push_back(found);
    }
  }

 private:
  struct Stretch {
    SkippedStretch found;
    bool demuxerSaid = false;
  };
  struct Track {
    bool seen = false;
    int64_t last = 0;
    /// The time one packet lasts, as it states or as the last two were apart.
    int64_t step = 0;
    /// How many stretches had been skipped at its last packet.
    size_t skipsBefore = 0;
  };
  const bool inFileOrder_;
  int64_t furthest_ = -1;
  bool sequential_ = true;
  std::vector<Stretch> stretches_;
  /// Packets left in which the last stretch may still be confirmed.
  int pending_ = 0;
  std::map<int, Track> tracks_;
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

/// Where media time 0 lies: the first picture, as for any file; but where
/// the first part of a join has no picture, the file's start, so that the
/// part is not cut.
int64_t ChooseOrigin(const MediaFile& file, const std::vector<TimelineJoin>& joins,
                     const std::map<int, ScannedStream>& scanned) {
  if (joins.empty()) return file.Origin();
  const int64_t secondPart = joins.front().position;
  const AVFormatContext* context = file.Context();
  for (const auto& [index, stream] : scanned) {
    if (context->streams[index]->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) continue;
    if (stream.firstPosition >= 0 && stream.firstPosition < secondPart) return file.Origin();
    break;
  }
  bool found = false;
  int64_t start = 0;
  for (const auto& [index, stream] : scanned) {
    if (!stream.end.Timed() || stream.firstPosition < 0 || stream.firstPosition >= secondPart) continue;
    start = found ? std::min(start, stream.end.Start()) : stream.end.Start();
    found = true;
  }
  return found ? start : file.Origin();
}

}  // namespace

std::shared_ptr<const FileTimeline> ScanTimeline(MediaFile& file, const std::atomic<bool>* stop) {
  AVFormatContext* context = file.Context();
  if (!context) return nullptr;
  PacketPtr packet(av_packet_alloc());
  if (!packet) return nullptr;

  // Which streams the opening described: another opening of the file finds
  // no more, whatever this reading teaches the demuxer on its way.
  std::vector<bool> described;
  for (unsigned i = 0; i < context->nb_streams; ++i)
    described.push_back(DescribesDecodedData(*context->streams[i]->codecpar));
  const bool followsJoins = file.HasDiscontinuousTimes();
  JoinFinder joins;
  SkipWatch skips(followsJoins);
  std::map<int, ScannedStream> scanned;
  int64_t reached = 0;
  for (;;) {
    if (stop && *stop) return nullptr;
    bool demuxerSkipped = false;
    if (file.ReadPacket(packet.get(), &demuxerSkipped) < 0) break;
    skips.Add(*packet, demuxerSkipped, reached);
    const AVStream& stream = *context->streams[packet->stream_index];
    if (!IsMediaStream(stream)) {
      av_packet_unref(packet.get());
      continue;
    }
    ScannedStream& seen = scanned.try_emplace(packet->stream_index, stream).first->second;
    if (seen.firstPosition < 0) seen.firstPosition = packet->pos;
    int64_t shift = 0;
    const int64_t stamp = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    if (stamp != AV_NOPTS_VALUE) {
      const int64_t time = av_rescale_q(stamp, stream.time_base, kUnits);
      const int64_t duration = av_rescale_q(seen.end.Duration(*packet), stream.time_base, kUnits);
      if (followsJoins) shift = joins.Place(packet->stream_index, time, duration, packet->pos);
      reached = std::max(reached, time + shift + duration);
      skips.Follow(packet->stream_index, time + shift, duration);
    }
    seen.end.Add(*packet, shift);
    av_packet_unref(packet.get());
  }

  auto timeline = std::make_shared<FileTimeline>();
  timeline->joins = joins.Joins();
  timeline->origin = ChooseOrigin(file, timeline->joins, scanned);
  bool haveVideo = false, haveAudio = false;
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    const AVStream& stream = *context->streams[i];
    if (!IsMediaStream(stream)) continue;
    TimelineStream entry;
    entry.index = static_cast<int>(i);
    entry.kind = stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO ? StreamKind::Video : StreamKind::Audio;
    entry.id = stream.id;
    entry.timeBase = stream.time_base;
    const auto found = scanned.find(entry.index);
    if (found != scanned.end()) {
      entry.firstPosition = found->second.firstPosition;
      entry.end = found->second.end.End(timeline->origin);
    }
    const bool late = i >= described.size() || !described[i];
    if (late && entry.firstPosition >= 0) LookAtLateStream(file, &entry);
    int64_t& firstOfKind = entry.kind == StreamKind::Video ? timeline->videoEnd : timeline->audioEnd;
    bool& seenKind = entry.kind == StreamKind::Video ? haveVideo : haveAudio;
    if (!seenKind) firstOfKind = entry.end;
    seenKind = true;
    timeline->streams.push_back(std::move(entry));
  }
  skips.Fill(timeline.get());
  return timeline;
}

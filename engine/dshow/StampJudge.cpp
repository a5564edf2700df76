#include "StampJudge.h"

#include <algorithm>
#include <limits>
#include <map>

namespace {

/// How many of the other streams' packets on each side of a packet back its
/// time, and how far to look for them.
constexpr size_t kNeighbours = 4;
constexpr size_t kMostLooked = 64;

constexpr size_t kNone = std::numeric_limits<size_t>::max();

/// How far before its decoding a muxer's rounding may put a packet's showing.
constexpr int64_t kLargestShowingJitter = 10000;

/// A packet that states its position and its time, with the packets of its
/// stream that follow it without a position: one unit of judgement.
struct Head {
  uint32_t packet = 0;
  int32_t stream = -1;
  int64_t time = 0;
  /// Where it and its followers end.
  int64_t end = 0;
};

int64_t Median(std::vector<int64_t>* values) {
  std::sort(values->begin(), values->end());
  const size_t n = values->size();
  return n % 2 ? (*values)[n / 2] : ((*values)[n / 2 - 1] + (*values)[n / 2]) / 2;
}

/// Whether the other streams' packets beside head `k` in the file (on either
/// side, those not refused) lie near its time.
bool BackedByOthers(const std::vector<Head>& heads, const std::vector<bool>& refused, size_t k) {
  const Head& judged = heads[k];
  auto near = [&](std::vector<int64_t>* times) {
    return !times->empty() && std::llabs(Median(times) - judged.time) <= kInterleaveTolerance;
  };
  std::vector<int64_t> before;
  for (size_t j = k, looked = 0; j-- > 0 && looked < kMostLooked && before.size() < kNeighbours; ++looked)
    if (heads[j].stream != judged.stream && !refused[j]) before.push_back(heads[j].time);
  if (near(&before)) return true;
  std::vector<int64_t> after;
  for (size_t j = k + 1, looked = 0; j < heads.size() && looked < kMostLooked && after.size() < kNeighbours;
       ++j, ++looked)
    if (heads[j].stream != judged.stream) after.push_back(heads[j].time);
  return near(&after);
}

}  // namespace

DurationBound DurationBoundFor(const AVCodecParameters& parameters, AVRational frameRate, AVRational timeBase) {
  DurationBound bound;
  if (timeBase.num <= 0 || timeBase.den <= 0) {
    bound.most = std::numeric_limits<int64_t>::max();
    return bound;
  }
  if (parameters.codec_type == AVMEDIA_TYPE_VIDEO && frameRate.num > 0 && frameRate.den > 0 &&
      av_q2d(frameRate) <= 500.0)
    bound.usual = av_rescale_q(1, av_inv_q(frameRate), timeBase);
  else if (parameters.codec_type == AVMEDIA_TYPE_AUDIO && parameters.frame_size > 0 && parameters.sample_rate > 0)
    bound.usual = av_rescale_q(parameters.frame_size, AVRational{1, parameters.sample_rate}, timeBase);
  bound.most = std::max(8 * bound.usual, av_rescale_q(1, AVRational{1, 1}, timeBase));
  return bound;
}

void JudgeStamps(std::vector<ScannedPacket>* packets, const std::vector<uint32_t>& byteOrder) {
  std::vector<ScannedPacket>& all = *packets;
  // The heads in file order, and which head each packet goes with.
  std::vector<Head> heads;
  std::vector<int32_t> headOf(all.size(), -1);
  std::map<int32_t, size_t> currentHead;
  for (const uint32_t i : byteOrder) {
    const ScannedPacket& packet = all[i];
    if (packet.head) {
      currentHead.erase(packet.stream);
      if (packet.stamp == kNoTime) continue;
      Head head;
      head.packet = i;
      head.stream = packet.stream;
      head.time = packet.stamp;
      head.end = packet.stamp + packet.duration;
      heads.push_back(head);
      currentHead[packet.stream] = heads.size() - 1;
      headOf[i] = static_cast<int32_t>(heads.size() - 1);
      continue;
    }
    const auto found = currentHead.find(packet.stream);
    if (found == currentHead.end()) continue;
    Head& head = heads[found->second];
    head.end =
        packet.stamp != kNoTime ? std::max(head.end, packet.stamp + packet.duration) : head.end + packet.duration;
    headOf[i] = static_cast<int32_t>(found->second);
  }

  // The next head of the same stream, for each.
  std::vector<size_t> nextOfStream(heads.size(), kNone);
  {
    std::map<int32_t, size_t> later;
    for (size_t k = heads.size(); k-- > 0;) {
      const auto found = later.find(heads[k].stream);
      if (found != later.end()) nextOfStream[k] = found->second;
      later[heads[k].stream] = k;
    }
  }

  struct Track {
    bool seen = false;
    /// Where the stream's last accepted head and its followers end.
    int64_t end = 0;
  };
  std::map<int32_t, Track> tracks;
  std::vector<bool> refused(heads.size(), false);
  for (size_t k = 0; k < heads.size(); ++k) {
    const Head& head = heads[k];
    Track& track = tracks[head.stream];
    const bool hasNext = nextOfStream[k] != kNone;
    // A stream's only packet has nothing of its own to be judged by.
    if (track.seen || hasNext) {
      const bool before = !track.seen || std::llabs(head.time - track.end) > kStampTolerance;
      const bool after = !hasNext || std::llabs(heads[nextOfStream[k]].time - head.end) > kStampTolerance;
      if (before && after && !BackedByOthers(heads, refused, k)) {
        refused[k] = true;
        continue;
      }
    }
    track.seen = true;
    track.end = head.end;
  }

  for (size_t i = 0; i < all.size(); ++i) {
    ScannedPacket& packet = all[i];
    if (headOf[i] >= 0 && refused[static_cast<size_t>(headOf[i])]) packet.refused = true;
    // A picture is shown no earlier than it is decoded, and no later than
    // its reordering allows.
    if (packet.head && !packet.refused && packet.stamp != kNoTime && packet.shown != kNoTime) {
      const int64_t delay = packet.shown - packet.stamp;
      packet.shownRefused =
          delay < -kLargestShowingJitter || delay > std::max<int64_t>(kStampTolerance, 8 * packet.duration);
    }
  }
}

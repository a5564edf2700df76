#include "DamageWatch.h"

#include <algorithm>

#include "DamageText.h"

namespace {

/// A jump forward in the packets' byte positions larger than this is data
/// the demuxer skipped over; a container's own structures between packets
/// (headers, index chunks) are usually smaller.
constexpr int64_t kLargestByteGap = 64 * 1024;

/// A file whose first packet lies this far in lost its start.
constexpr int64_t kLostStartBytes = 16 * 1024;

/// How many packets after a jump in the byte positions a jump in a stream's
/// times is taken to go with it: every stream of a well-interleaved file
/// comes by then.
constexpr int kPacketsThatConfirmASkip = 64;

/// A stream whose times jump over more than this many of its packets lost
/// data there; a packet or two is the jitter of a variable rate or a
/// repeated field. Nothing shorter than kShortestGapTold is told.
constexpr int64_t kMostPacketsMissing = 3;
constexpr int64_t kShortestGapTold = 2000000;

}  // namespace

DamageWatch::DamageWatch(bool inFileOrder, const std::vector<TimelineJoin>& joins)
    : inFileOrder_(inFileOrder), joins_(joins) {}

void DamageWatch::Note(int64_t at, int64_t bytes, bool certain, DamageKind kind, bool bytesAlone) {
  Place place;
  place.place.at = at;
  place.place.bytes = std::max<int64_t>(0, bytes);
  place.place.certain = certain;
  place.place.kind = kind;
  place.bytesAlone = bytesAlone;
  places_.push_back(place);
}

void DamageWatch::WatchBytes(const ScannedPacket& packet) {
  if (recentLeft_ > 0 && --recentLeft_ == 0) {
    recentGap_ = 0;
    waiting_ = false;
  }
  const int64_t gap = packet.head && furthest_ >= 0 ? packet.position - furthest_ : 0;
  if (packet.demuxerSkipped || gap > kLargestByteGap) {
    recentGap_ = std::max<int64_t>(0, gap);
    recentLeft_ = kPacketsThatConfirmASkip;
    Note(reached_, recentGap_, packet.demuxerSkipped, DamageKind::LostData, !packet.demuxerSkipped);
    unconfirmed_ = places_.size() - 1;
    waiting_ = !packet.demuxerSkipped;
  } else if (gap > 0 && gap > recentGap_) {
    // Smaller than a container's structures: told only where the times
    // show the loss.
    recentGap_ = gap;
    recentLeft_ = kPacketsThatConfirmASkip;
  }
  if (!packet.head) return;
  // A demuxer that reads by an index rather than in file order jumps
  // about: its jumps say nothing.
  if (!inFileOrder_ && packet.position + packet.size + kLargestByteGap < furthest_) sequential_ = false;
  furthest_ = std::max(furthest_, packet.position + packet.size);
}

void DamageWatch::WatchTimes(const ScannedPacket& packet, AVMediaType type, int64_t time) {
  if (!anyTimed_) {
    firstTime_ = time;
    firstPosition_ = packet.position;
    reached_ = time;
    if (packet.position >= kLostStartBytes) Note(time, packet.position, true, DamageKind::LostData);
  }
  if (type == AVMEDIA_TYPE_VIDEO && !videoLooked_) {
    // Pictures that start without their key frame lost the one before, and
    // what lay before the first packet with them.
    videoLooked_ = true;
    if (!packet.key) Note(firstTime_, firstPosition_, true, DamageKind::LostData);
  }
  Track& track = tracks_[packet.stream];
  const size_t part = PartAt(joins_, packet.position);
  if (track.seen && part == track.part) {
    const int64_t gap = time - track.expected;
    // Sound goes on without gaps in any container; pictures do in a
    // transport or program stream. A part of a join that lacks the stream
    // is no gap of it.
    // Where a jump in the byte positions came just before, it is that
    // place's loss.
    const bool continuous = type == AVMEDIA_TYPE_AUDIO || inFileOrder_;
    if (waiting_) {
      if (gap > kMostPacketsMissing * packet.duration && packet.duration > 0) {
        places_[unconfirmed_].place.certain = true;
        waiting_ = false;
      }
    } else if (continuous && gap > std::max(kMostPacketsMissing * packet.duration, kShortestGapTold) &&
               !(recentLeft_ > 0 && places_.size() > unconfirmed_ && places_[unconfirmed_].place.certain &&
                 recentGap_ > kLargestByteGap)) {
      Note(track.expected, recentGap_, true, DamageKind::LostData);
    }
  }
  track.seen = true;
  track.expected = part == track.part ? std::max(track.expected, time + packet.duration) : time + packet.duration;
  track.part = part;
  reached_ = std::max(reached_, time + packet.duration);
  anyTimed_ = true;
}

void DamageWatch::Add(const ScannedPacket& packet, AVMediaType type, int64_t shift) {
  WatchBytes(packet);
  const bool media = type == AVMEDIA_TYPE_AUDIO || type == AVMEDIA_TYPE_VIDEO;
  if (!media) return;
  if (packet.head && packet.shownRefused) {
    const Track& track = tracks_[packet.stream];
    Note(track.seen ? track.expected : reached_, packet.size, true, DamageKind::DamagedTime);
  }
  if (packet.refused) {
    if (!packet.head) return;
    const Track& track = tracks_[packet.stream];
    Note(track.seen ? track.expected : reached_, packet.size, true, DamageKind::DamagedTime);
    return;
  }
  if (packet.Timed()) WatchTimes(packet, type, packet.stamp + shift);
}

void DamageWatch::Stray(int64_t at, int64_t bytes) { Note(at, bytes, true, DamageKind::LostData); }

std::vector<DamagePlace> DamageWatch::Places(int64_t origin) const {
  std::vector<DamagePlace> found;
  for (const Place& place : places_) {
    if (place.bytesAlone && !place.place.certain && !sequential_) continue;
    DamagePlace at = place.place;
    at.at = std::max<int64_t>(0, at.at - origin);
    found.push_back(at);
  }
  return MergeDamagePlaces(std::move(found));
}

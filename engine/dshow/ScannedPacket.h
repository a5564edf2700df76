// One packet of a media file as the reading through it keeps it
// (TimelineScan.h): not its data, only where it lies and the times it claims.
#pragma once

#include <cstdint>
#include <limits>

/// A time that a packet does not state.
constexpr int64_t kNoTime = std::numeric_limits<int64_t>::min();

struct ScannedPacket {
  int32_t stream = -1;
  int32_t size = 0;
  /// Where it lies in the file. A packet whose position the demuxer does not
  /// give (a parser's share of one transport packet's frames, a frame it held
  /// back) lies where its stream's packet before it lies.
  int64_t position = 0;
  /// Times of the file's own clock, 100-ns units: when it is decoded (its
  /// presentation time when it states no decoding time) and when it is
  /// shown; kNoTime where it states none.
  int64_t stamp = kNoTime;
  int64_t shown = kNoTime;
  /// How long it lasts, as far as its stream's rate allows (DurationBound).
  int32_t duration = 0;
  /// The demuxer gave its position: the packets of its stream after it that
  /// lack one share its times' fate.
  bool head = false;
  bool key = false;
  /// The demuxer said it skipped data before this packet.
  bool demuxerSkipped = false;
  /// Its times contradict the data around it (StampJudge.h): damage, not a
  /// place on the timeline. `shownRefused`: only when it is shown does.
  bool refused = false;
  bool shownRefused = false;

  bool Timed() const { return stamp != kNoTime && !refused; }
  /// When it is shown, as far as that is to be believed; kNoTime otherwise.
  int64_t Shown() const { return refused ? kNoTime : shownRefused ? stamp : shown; }
};

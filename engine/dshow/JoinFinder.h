// Finds the joins of a file whose times may start over (MPEG transport and
// program streams: clips joined byte for byte, a recording across a clock
// reset) in the packets of all its audio and video streams, in the order the
// demuxer gives them, as FFmpeg's command line follows them: a stream whose
// time jumps back, or forward by more than kLargestTimestampGap, begins a new
// part, and the times from there on are shifted so that it goes on where it
// was expected. Without that, the second clip would lie on the first one's
// times and the encode would end at the first clip's length.
//
// Unlike FFmpeg's command line, the parts are told apart by the byte
// position of their packets, so that every stream of a part takes its shift:
// also a stream that the earlier parts lack, whose own times show no jump.
// Such a stream's first packet, or a stream's first packet after a part
// without it, is a join when it lies far behind the times the file's other
// streams have reached (more than any interleaving puts them apart); then
// the part starts where the file had got to. A stream's gap that the other
// streams go through (a stretch without sound) is no join.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "FileTimeline.h"

/// A forward step in the times larger than this (100-ns units) is a join, not
/// a hole in the data; FFmpeg takes the same 10 s for such files.
constexpr int64_t kLargestTimestampGap = 100000000;

/// A stream whose packet lies this far (100-ns units) behind the times the
/// file has reached is in a new part: the buffers that transport and program
/// streams are muxed for keep the streams of one part within about a second
/// of each other. A part that lacks a stream for less than this is not told
/// from interleaving when that stream comes back first.
constexpr int64_t kLargestInterleave = 20000000;

class JoinFinder {
 public:
  /// Takes the next packet of stream `stream`, its time and duration in
  /// 100-ns units of the container's clock (as the file states them) and its
  /// byte position (-1 when unknown: it then stays in the part of the
  /// stream's packet before); returns the shift that puts it on the joined
  /// timeline.
  int64_t Place(int stream, int64_t time, int64_t duration, int64_t position);
  const std::vector<TimelineJoin>& Joins() const { return joins_; }

 private:
  struct Track {
    bool seen = false;
    /// The latest shifted time, and where the stream is expected to go on.
    int64_t latest = 0;
    int64_t expected = 0;
    /// The shift of its last packet: one whose position is unknown (a
    /// parser's last frame, given at the end of the file) stays in its part.
    int64_t shift = 0;
  };
  /// A new part starts at `position`, with the shift that puts `time` at
  /// `continueAt`.
  int64_t BeginPart(int64_t position, int64_t time, int64_t continueAt);
  /// The shift for a packet of `track` at `position` by the joins found so far.
  int64_t ShiftFor(const Track& track, int64_t position) const;
  /// Whether a packet of `track` at shifted `time` goes on from where the
  /// file and the stream are.
  bool Fits(const Track& track, int64_t time) const;

  std::vector<TimelineJoin> joins_;
  std::map<int, Track> tracks_;
  bool anySeen_ = false;
  /// The furthest the file's streams have reached: their latest time and
  /// where the furthest is expected to go on.
  int64_t fileLatest_ = 0;
  int64_t fileExpected_ = 0;
};

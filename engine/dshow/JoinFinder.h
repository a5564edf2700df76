// Finds the joins of a file whose times may start over (MPEG transport and
// program streams: clips joined byte for byte, a recording across a clock
// reset) in the packets of all its audio and video streams, taken in the
// order they lie in the file, as FFmpeg's command line follows them: a
// stream whose time jumps back, or forward by more than kLargestTimestampGap,
// begins a new part, and the times from there on are shifted so that it goes
// on where it was expected. Without that, the second clip would lie on the
// first one's times and the encode would end at the first clip's length.
//
// Unlike FFmpeg's command line, the parts are told apart by the byte
// position of their packets, so that every stream of a part takes its shift:
// also a stream that the earlier parts lack, whose own times show no jump.
// Such a stream's first packet, or a stream's first packet after a part
// without it, is a join when it lies far behind the times the file's other
// streams have reached (more than any interleaving puts them apart); then
// the part starts where the file had got to. A stream's gap that the other
// streams go through (a stretch without sound) is no join. A part begins at
// the first of its packets in the file: packets of other streams that lie
// just before the one whose jump shows the join, and whose times are those
// of the new part rather than of the old one, begin it (a short part of
// sound alone ends where the next part's picture starts, even when that
// picture comes a little before the next part's sound).
//
// A stream that comes back after a part without it, alone, with times from
// before where that part had got to, and after which that part does not go
// on (the next part begins, or the file ends), is a part of its own: a short
// part of picture alone after one of sound alone.
//
// A gap that every stream jumps over by more than a second, where the bytes
// between hold far less than that much of the file (a clock that jumped,
// not data that were lost), is not filled: the part after it goes on where
// the file was, as a jump is followed.
//
// The times it is given are those the stamp judge let stand (StampJudge.h):
// one damaged time never begins a part.
#pragma once

#include <cstdint>
#include <deque>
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
  /// Takes the next packet in the file, of stream `stream`, its time and
  /// duration in 100-ns units of the container's clock (as the file states
  /// them), its byte position (a packet that states none takes its stream's
  /// packet before's) and its size; returns the shift that puts it on the
  /// joined timeline. A later packet may move the last join back before
  /// this one (see above): the shift that holds in the end is the part's.
  int64_t Place(int stream, int64_t time, int64_t duration, int64_t position, int64_t size = 0);
  /// After the file's last packet: a part the last packets make alone.
  void Finish();
  const std::vector<TimelineJoin>& Joins() const { return joins_; }

 private:
  struct Track {
    bool seen = false;
    /// The latest shifted time, and where the stream is expected to go on.
    int64_t latest = 0;
    int64_t expected = 0;
    /// Where its last packet lay.
    int64_t position = 0;
  };
  /// A stream that came back, alone so far, into a part that lacked it.
  struct Return {
    bool active = false;
    int stream = 0;
    int64_t position = 0;
    int64_t time = 0;
    /// The part's latest own time and where the file was expected to go
    /// on, before it came.
    int64_t partLatest = 0;
    int64_t expected = 0;
  };
  /// A packet placed in the part begun last, as the look back at a new
  /// part's first packets sees it.
  struct Placed {
    int stream = 0;
    int64_t position = 0;
    int64_t time = 0;
    int64_t duration = 0;
  };
  /// A new part starts with the packet of `stream` at `position`, with the
  /// shift that puts its `time` where the stream was expected (`ownJump`)
  /// or `beyond` after where the file was; packets just before it whose
  /// times are the new part's move into it.
  int64_t BeginPart(int stream, int64_t position, int64_t time, bool ownJump, int64_t beyond = 0);
  /// Makes the stream that came back alone a part of its own, where it came
  /// back with times from before where the part had got to.
  void SplitReturn(int64_t before);
  /// The shift for a packet at `position` by the joins found so far.
  int64_t ShiftFor(int64_t position) const;
  /// How much of the timeline the bytes from the end of the last packet to
  /// `position` can hold, at the file's rate so far (100-ns units).
  int64_t TimeTheBytesHold(int64_t position) const;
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
  /// The latest of the file's own times in the part begun last, and the
  /// packets placed in it (the last few).
  int64_t partLatest_ = 0;
  std::deque<Placed> recent_;
  Return return_;
  /// Where the file's packets start and where the last one ends (bytes),
  /// and where the timeline started.
  int64_t firstPosition_ = -1;
  int64_t bytesEnd_ = 0;
  int64_t fileStart_ = 0;
};

#include "JoinFinder.h"

#include <algorithm>

namespace {

/// A step back by more than this is a join; less is the jitter of a muxer.
constexpr int64_t kLargestStepBack = 1000000;

}  // namespace

int64_t JoinFinder::ShiftFor(const Track& track, int64_t position) const {
  if (joins_.empty()) return 0;
  if (position < 0) return track.shift;
  return PartShift(joins_, PartAt(joins_, position));
}

int64_t JoinFinder::BeginPart(int64_t position, int64_t time, int64_t continueAt) {
  TimelineJoin join;
  join.shift = continueAt - time;
  join.position = position;
  // Kept in file order whatever the demuxer's.
  if (!joins_.empty()) join.position = std::max(join.position, joins_.back().position + 1);
  joins_.push_back(join);
  return join.shift;
}

bool JoinFinder::Fits(const Track& track, int64_t time) const {
  if (!anySeen_) return true;
  if (time - fileExpected_ > kLargestTimestampGap) return false;
  if (time + kLargestInterleave < fileLatest_) return false;
  return !track.seen || time + kLargestStepBack >= track.latest;
}

int64_t JoinFinder::Place(int stream, int64_t time, int64_t duration, int64_t position) {
  Track& track = tracks_[stream];
  int64_t shift = ShiftFor(track, position);
  // Without a position a packet cannot begin a part: it is one a parser
  // held back (its last frame, given at the end of the file).
  if (position >= 0 && !Fits(track, time + shift)) {
    // Lies between the last two joins: it may belong to the last part.
    const size_t count = joins_.size();
    const bool belated =
        count > 0 && position < joins_.back().position && (count == 1 || position > joins_[count - 2].position);
    if (belated && Fits(track, time + joins_.back().shift)) {
      // The last part begins before the first packet of it that came: the
      // demuxer gives a stream's packets a little out of byte order (a
      // parser gives a frame once it has seen the next one).
      joins_.back().position = position;
      shift = joins_.back().shift;
    } else {
      // Where the stream's own times jump, it goes on where it was
      // expected, as on FFmpeg's command line; a stream that the part
      // before lacked goes on where the file had got to.
      const int64_t shifted = time + shift;
      const bool ownJump =
          track.seen && (shifted + kLargestStepBack < track.latest || shifted - track.expected > kLargestTimestampGap);
      shift = BeginPart(position, time, ownJump ? track.expected : fileExpected_);
    }
  }
  const int64_t placed = time + shift;
  track.seen = true;
  track.shift = shift;
  track.latest = placed;
  track.expected = std::max(track.expected, placed + duration);
  anySeen_ = true;
  fileLatest_ = std::max(fileLatest_, placed);
  fileExpected_ = std::max(fileExpected_, placed + duration);
  return shift;
}

#include "JoinFinder.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

/// A step back by more than this is a join; less is the jitter of a muxer.
constexpr int64_t kLargestStepBack = 1000000;

/// A gap that every stream jumps over by more than this is held against the
/// bytes between; shorter ones are a muxer's or an encoder's.
constexpr int64_t kLongestUncheckedGap = 10000000;

/// How many of the last part's packets the look back at a new part keeps:
/// far more than lie between two streams' first packets of one part.
constexpr size_t kRecentKept = 256;

}  // namespace

int64_t JoinFinder::ShiftFor(int64_t position) const {
  if (joins_.empty()) return 0;
  return PartShift(joins_, PartAt(joins_, position));
}

int64_t JoinFinder::TimeTheBytesHold(int64_t position) const {
  const int64_t span = fileExpected_ - fileStart_;
  const int64_t bytes = bytesEnd_ - firstPosition_;
  if (span <= 0 || bytes <= 0) return 0;
  const int64_t between = std::max<int64_t>(0, position - bytesEnd_);
  return static_cast<int64_t>(static_cast<double>(between) * static_cast<double>(span) / static_cast<double>(bytes));
}

void JoinFinder::SplitReturn(int64_t before) {
  TimelineJoin join;
  join.position = return_.position;
  join.shift = return_.expected - return_.time;
  if (!joins_.empty()) join.position = std::max(join.position, joins_.back().position + 1);
  joins_.push_back(join);
  for (const Placed& placed : recent_) {
    if (placed.position < join.position || placed.position >= before) continue;
    Track& track = tracks_[placed.stream];
    track.latest = placed.time + join.shift;
    track.expected = std::max(track.expected, track.latest + placed.duration);
    fileLatest_ = std::max(fileLatest_, track.latest);
    fileExpected_ = std::max(fileExpected_, track.expected);
  }
  return_.active = false;
}

int64_t JoinFinder::BeginPart(int stream, int64_t position, int64_t time, bool ownJump, int64_t beyond) {
  // The packets of other streams just before this one in the file whose own
  // times lie nearer this part's than the part before's begin it too.
  const int64_t previousJoin = joins_.empty() ? -1 : joins_.back().position;
  int64_t begin = position;
  size_t moved = 0;
  for (auto it = recent_.rbegin(); it != recent_.rend(); ++it) {
    if (it->stream == stream || it->position <= previousJoin || it->position >= position) break;
    if (std::llabs(it->time - time) >= std::llabs(it->time - partLatest_)) break;
    begin = it->position;
    ++moved;
  }
  // A stream that came back alone before this part, from behind where the
  // part before had got to, is a part of its own.
  if (return_.active && return_.position < begin && return_.partLatest - return_.time > kLargestStepBack)
    SplitReturn(begin);
  return_.active = false;

  TimelineJoin join;
  join.shift = (ownJump ? tracks_[stream].expected : fileExpected_) + beyond - time;
  join.position = begin;
  // Kept in file order whatever happens.
  if (!joins_.empty()) join.position = std::max(join.position, joins_.back().position + 1);
  joins_.push_back(join);

  std::deque<Placed> part(recent_.end() - static_cast<std::ptrdiff_t>(moved), recent_.end());
  recent_ = std::move(part);
  partLatest_ = time;
  for (const Placed& placed : recent_) {
    Track& track = tracks_[placed.stream];
    track.latest = placed.time + join.shift;
    track.expected = track.latest + placed.duration;
    fileLatest_ = std::max(fileLatest_, track.latest);
    fileExpected_ = std::max(fileExpected_, track.expected);
    partLatest_ = std::max(partLatest_, placed.time);
  }
  return join.shift;
}

bool JoinFinder::Fits(const Track& track, int64_t time) const {
  if (!anySeen_) return true;
  if (time - fileExpected_ > kLargestTimestampGap) return false;
  if (time + kLargestInterleave < fileLatest_) return false;
  return !track.seen || time + kLargestStepBack >= track.latest;
}

int64_t JoinFinder::Place(int stream, int64_t time, int64_t duration, int64_t position, int64_t size) {
  Track& track = tracks_[stream];
  if (!anySeen_) {
    firstPosition_ = position;
    fileStart_ = time;
    partLatest_ = time;
  }
  const int64_t partLatestBefore = partLatest_;
  const int64_t expectedBefore = fileExpected_;
  const size_t joinsBefore = joins_.size();
  int64_t shift = ShiftFor(position);
  const int64_t shifted = time + shift;
  if (!Fits(track, shifted)) {
    // Where the stream's own times jump, it goes on where it was expected,
    // as on FFmpeg's command line; a stream that the part before lacked
    // goes on where the file had got to.
    const bool ownJump =
        track.seen && (shifted + kLargestStepBack < track.latest || shifted - track.expected > kLargestTimestampGap);
    shift = BeginPart(stream, position, time, ownJump);
  } else if (anySeen_ && shifted - fileExpected_ > kLongestUncheckedGap) {
    // A gap in every stream: filled only as far as the bytes between hold
    // (a dropout), not where the clock alone jumped.
    const int64_t held = TimeTheBytesHold(position);
    if (shifted - fileExpected_ > 2 * held + kLongestUncheckedGap)
      shift = BeginPart(stream, position, time, false, held);
  }
  // A stream that comes back into a part that lacked it, alone so far.
  const bool begun = joins_.size() != joinsBefore;
  if (return_.active && return_.stream != stream) return_.active = false;
  if (!begun && !return_.active && track.seen && !joins_.empty() &&
      PartAt(joins_, track.position) != PartAt(joins_, position)) {
    return_.active = true;
    return_.stream = stream;
    return_.position = position;
    return_.time = time;
    return_.partLatest = partLatestBefore;
    return_.expected = expectedBefore;
  }
  const int64_t placed = time + shift;
  track.seen = true;
  track.latest = placed;
  track.expected = std::max(track.expected, placed + duration);
  track.position = position;
  anySeen_ = true;
  fileLatest_ = std::max(fileLatest_, placed);
  fileExpected_ = std::max(fileExpected_, placed + duration);
  partLatest_ = std::max(partLatest_, time);
  recent_.push_back({stream, position, time, duration});
  if (recent_.size() > kRecentKept) recent_.pop_front();
  bytesEnd_ = std::max(bytesEnd_, position + size);
  return shift;
}

void JoinFinder::Finish() {
  if (return_.active && return_.partLatest - return_.time > kLargestStepBack)
    SplitReturn(std::numeric_limits<int64_t>::max());
  return_.active = false;
}

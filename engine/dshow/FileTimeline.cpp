/*
 * Lookups into a FileTimeline: the part that a byte lies in, a stream by its container index, and
 * a refused stamp by its stream and byte position.
 */
#include "FileTimeline.h"

#include <algorithm>

size_t PartAt(const std::vector<TimelineJoin>& joins, int64_t position) {
  // The joins come in file order: count those at or before the position.
  const auto after = std::upper_bound(joins.begin(), joins.end(), position,
                                      [](int64_t at, const TimelineJoin& join) { return at < join.position; });
  // Example: with joins at bytes 1000 and 5000, positions 1000 and 4999 both give 1, and position
  // 5000 gives 2.
  return static_cast<size_t>(after - joins.begin());
}

const TimelineStream* FileTimeline::Stream(int index) const {
  for (const TimelineStream& stream : streams)
    if (stream.index == index) return &stream;
  return nullptr;
}

const RefusedStamp* FileTimeline::Refused(int stream, int64_t position) const {
  RefusedStamp key;
  key.stream = stream;
  key.position = position;
  // The binary search needs refused to be sorted by position and then by stream, which is the
  // order that operator< defines.
  const auto found = std::lower_bound(refused.begin(), refused.end(), key);
  return found != refused.end() && found->stream == stream && found->position == position ? &*found : nullptr;
}

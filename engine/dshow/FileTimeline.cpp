#include "FileTimeline.h"

#include <algorithm>

size_t PartAt(const std::vector<TimelineJoin>& joins, int64_t position) {
  // The joins come in file order: count those at or before the position.
  const auto after = std::upper_bound(joins.begin(), joins.end(), position,
                                      [](int64_t at, const TimelineJoin& join) { return at < join.position; });
  return static_cast<size_t>(after - joins.begin());
}

const TimelineStream* FileTimeline::Stream(int index) const {
  for (const TimelineStream& stream : streams)
    if (stream.index == index) return &stream;
  return nullptr;
}

bool FileTimeline::IsRefused(int stream, int64_t position) const {
  RefusedStamp key;
  key.stream = stream;
  key.position = position;
  return std::binary_search(refused.begin(), refused.end(), key);
}

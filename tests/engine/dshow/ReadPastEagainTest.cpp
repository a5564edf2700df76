// A demuxer's EAGAIN is read past while the reading gets on through the
// file, and only then: one that answers so without moving fails in a bounded
// number of tries instead of hanging the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dshow/ReadPastEagain.h"

namespace {

TEST(ReadPastEagain, ReadsAgainWhileTheReadingGetsOn) {
  struct Case {
    const char* name;
    std::vector<int> answers;        ///< what the demuxer answers, in turn
    std::vector<int64_t> positions;  ///< where the reading stands after each
    int result;
    bool skipped;
    size_t reads;
  };
  const int again = AVERROR(EAGAIN);
  const std::vector<int> stuck(kMostStalledReads + 1, again);
  const std::vector<int64_t> still(kMostStalledReads + 1, 4096);
  const std::vector<Case> cases = {
      {"a packet at once", {0}, {0}, 0, false, 1},
      {"a dropout skipped, then a packet", {again, again, again, 0}, {65536, 131072, 196608, 200000}, 0, true, 4},
      {"a dropout up to the end", {again, AVERROR_EOF}, {65536, 65536}, AVERROR_EOF, true, 2},
      {"a demuxer that answers EAGAIN without moving", stuck, still, again, true, kMostStalledReads + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    size_t reads = 0;
    bool skipped = false;
    const int result =
        ReadPastEagain([&] { return c.answers.at(reads++); }, [&] { return c.positions.at(reads - 1); }, &skipped);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(skipped, c.skipped);
    EXPECT_EQ(reads, c.reads);
  }
}

}  // namespace

// What a run says it skipped: every stretch counted, the first few named by
// where they lie, and what they held in all.
#include <gtest/gtest.h>

#include <vector>

#include "dshow/SkippedDataText.h"

namespace {

// Builds a stretch at seconds scaled by 1e7 and truncated toward zero, holding the given byte
// count, marked certain.
SkippedStretch At(double seconds, int64_t bytes) {
  SkippedStretch stretch;
  stretch.at = static_cast<int64_t>(seconds * 1e7);
  stretch.bytes = bytes;
  stretch.certain = true;
  return stretch;
}

// The wording matches the damage text, but each stretch is its own place: five stretches of 1 MiB
// name three, count "2 more places" and total 5.0 MiB, while a stretch of 0 bytes gives no amount.
TEST(SkippedDataText, NamesWhereAndHowMuch) {
  struct Case {
    const char* name;
    std::vector<SkippedStretch> stretches;
    const char* said;
  };
  const std::vector<Case> cases = {
      {"none", {}, ""},
      {"one",
       {At(7.92, 191000)},
       "the source's data are damaged at 7.92 s: 187 KiB that could not be read were skipped"},
      {"two, added up",
       {At(7.92, 191000), At(14.16, 78646)},
       "the source's data are damaged at 7.92 s and 14.16 s: 264 KiB in all that could not be read were skipped"},
      {"many: the first three named, the rest counted",
       {At(1, 1 << 20), At(2, 1 << 20), At(3, 1 << 20), At(4, 1 << 20), At(5, 1 << 20)},
       "the source's data are damaged at 1.00 s, 2.00 s, 3.00 s and 2 more places: 5.0 MiB in all that could not be "
       "read were skipped"},
      {"where the reading went on unknown",
       {At(3, 0)},
       "the source's data are damaged at 3.00 s: data that could not be read were skipped"},
  };
  // The stretches are passed as they are, with no merging step before the text is made.
  for (const Case& c : cases) EXPECT_EQ(SkippedDataText(c.stretches), c.said) << c.name;
}

}  // namespace

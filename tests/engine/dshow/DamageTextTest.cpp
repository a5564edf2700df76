// What a run says of the damage it met: every place named by where it lies
// (the first few; the rest counted), and what was done there, in all; one
// loss that several streams saw is one place.
#include <gtest/gtest.h>

#include <vector>

#include "dshow/DamageText.h"

namespace {

// Builds a lost-data place by default: the time is given in seconds, scaled by 1e7 and truncated
// toward zero, so 7.92 becomes about 79,200,000 ticks at ten million a second; the byte count goes
// in unchanged.
DamagePlace At(double seconds, int64_t bytes, DamageKind kind = DamageKind::LostData) {
  DamagePlace place;
  place.at = static_cast<int64_t>(seconds * 1e7);
  place.bytes = bytes;
  place.certain = true;
  place.kind = kind;
  return place;
}

TEST(DamageText, NamesWhereAndWhatWasDone) {
  struct Case {
    const char* name;
    std::vector<DamagePlace> places;
    const char* said;
  };
  // Short aliases keep the last case's row readable.
  const DamageKind time = DamageKind::DamagedTime;
  const DamageKind packet = DamageKind::DamagedPacket;
  const std::vector<Case> cases = {
      {"none", {}, ""},
      {"one",
       {At(7.92, 191000)},
       "the source's data are damaged at 7.92 s: 187 KiB that could not be read were skipped"},
      {"two, added up",
       {At(7.92, 191000), At(14.16, 78646)},
       "the source's data are damaged at 7.92 s and 14.16 s: 264 KiB in all that could not be read were skipped"},
      {"many: the first three named, the rest counted",
       {At(2, 1 << 20), At(4, 1 << 20), At(6, 1 << 20), At(8, 1 << 20), At(10, 1 << 20)},
       "the source's data are damaged at 2.00 s, 4.00 s, 6.00 s and 2 more places: 5.0 MiB in all that could not be "
       "read were skipped"},
      {"one more place",
       {At(2, 1024), At(4, 1024), At(6, 1024), At(8, 1024)},
       "the source's data are damaged at 2.00 s, 4.00 s, 6.00 s and 1 more place: 4 KiB in all that could not be "
       "read were skipped"},
      {"where the reading went on unknown",
       {At(3, 0)},
       "the source's data are damaged at 3.00 s: data that could not be read were skipped"},
      {"one loss that both streams saw, and a packet it cut before it",
       {At(7.92, 191000), At(8.1, 150000), At(7.4, 0, DamageKind::DamagedPacket)},
       "the source's data are damaged at 7.40 s: 187 KiB that could not be read were skipped and 1 damaged "
       "packet(s) were skipped"},
      {"a time ignored",
       {At(9.98, 188, time)},
       "the source's data are damaged at 9.98 s: a time that contradicts the data around it was ignored"},
      {"every kind",
       {At(2, 4096, packet), At(7.92, 191000), At(9.98, 188, time), At(12, 188, time), At(12.1, 2048, packet)},
       "the source's data are damaged at 2.00 s, 7.92 s, 9.98 s and 1 more place: 187 KiB that could not be read "
       "were skipped, 2 times that contradict the data around them were ignored and 2 damaged packet(s) were "
       "skipped"},
  };
  // Each expected text goes through MergeDamagePlaces first, so every case checks the merging as
  // well as the wording, and a failure is labelled with the case name.
  for (const Case& c : cases) EXPECT_EQ(DamageText(MergeDamagePlaces(c.places)), c.said) << c.name;
}

}  // namespace

// What the reading of a source found damaged, told to the person who runs
// the encode: where each place lies on the encode's timeline and what was
// done there (data that could not be read skipped, a time that contradicts
// the data around it ignored, a packet the decoder refused skipped).
#pragma once

#include <string>
#include <vector>

#include "FileTimeline.h"

/// Places of one kind within a second and a half of each other become one (a loss
/// is seen by every stream it cut): the most bytes any saw of a loss, the
/// sum of what the others count. In the order of their times.
std::vector<DamagePlace> MergeDamagePlaces(std::vector<DamagePlace> places);

/// "the source's data are damaged at 7.92 s: 187 KiB that could not be read
/// were skipped"; several places are named together (the first few by where
/// they lie) with what they hold in all. Empty for none.
std::string DamageText(const std::vector<DamagePlace>& places);

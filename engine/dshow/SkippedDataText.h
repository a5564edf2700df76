// What the reading of a source skipped, told to the person who runs the
// encode: where each stretch lies on the encode's timeline and how much of
// the file it holds.
#pragma once

#include <string>
#include <vector>

#include "FileTimeline.h"

/// "the source's data are damaged at 7.92 s: 187 KiB that could not be read
/// were skipped"; several stretches are named together with what they hold
/// in all, the first few by where they lie. Empty for none.
std::string SkippedDataText(const std::vector<SkippedStretch>& stretches);

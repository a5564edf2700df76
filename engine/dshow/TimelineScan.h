// Where a media file's data end, how the joins of clips joined byte for byte
// lay out its timeline, and which streams it holds however late they start,
// found by reading its packets through once without decoding them (a small
// part of the cost of decoding).
//
// What a container states of its length is no measure of what it holds: an
// AVI whose recording stopped before its index was written states a length
// estimated from the part it was probed on, and clips joined byte for byte
// state one clip's length. An encode reads to the end of the data, and its
// progress and the check of a start time go by the same end.
#pragma once

#include <atomic>
#include <memory>

#include "FileTimeline.h"

class MediaFile;

/// Reads the packets of every stream of `file` from where it stands to its
/// end, or to the first read error, following the joins of a file whose
/// times may start over (JoinFinder.h). A stream whose parameters the opening
/// of the file could not find is looked at where its first packet lies. The
/// file is left at its end. A `stop` that turns true ends the reading early
/// (an encode cancelled meanwhile): null is returned then, as what was found
/// until then is no end of the data; null too when there is not enough
/// memory for what the reading keeps of every packet (some 40 bytes each).
std::shared_ptr<const FileTimeline> ScanTimeline(MediaFile& file, const std::atomic<bool>* stop = nullptr);

// What times a packet may claim. A few damaged bytes can give one packet a
// time hours away, or every packet of a stream a length of months (a damaged
// H.264 timing header): believed, one such number stretches the timeline
// (the probe's length, the encode's, the picture or silence that fills a
// gap) far past what the file holds, and the encode runs for ever.
//
// So no number stands on its own. A packet's length is held to what its
// stream's rate allows. A packet's time is judged against the data around it
// in the file: the packets of its own stream before and after it, and those
// of the other streams beside it, which a muxer interleaves within about a
// second of each other. A time that both its stream's neighbours contradict
// and that no other stream beside it backs is damage: refused, and told.
// A jump that the packets after it carry on from (a join of clips, a
// dropout) is no damage: the join finder and the gap's fill deal with it.
//
// The reading through the whole file judges every packet's time (it sees the
// neighbours); the run's streams take its verdicts (FileTimeline::refused)
// and hold every length to the same bound.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "FfmpegHandles.h"
#include "ScannedPacket.h"

/// The longest a packet of one stream may last, in its time base.
struct DurationBound {
  /// One frame at the stream's rate (0 when unknown): what stands in for a
  /// length past `most`.
  int64_t usual = 0;
  int64_t most = std::numeric_limits<int64_t>::max();

  int64_t Bound(int64_t duration) const { return duration > most ? usual : duration; }
};

/// For a stream of these parameters and rate (`frameRate` for video; may be
/// 0/1 when unknown) whose times count in `timeBase`: a packet lasts at most
/// eight of its frames, and never less than a second is allowed.
DurationBound DurationBoundFor(const AVCodecParameters& parameters, AVRational frameRate, AVRational timeBase);

/// How far (100-ns units) a packet's time may lie from where its stream's
/// neighbours put it before it contradicts them: more than a muxer's jitter,
/// a variable rate's step or a B-frame's reordering.
constexpr int64_t kStampTolerance = 5000000;

/// How far a packet's time may lie from the other streams' packets beside
/// it in the file and still be backed by them: a muxer keeps the streams of
/// a transport or program stream within about a second of each other.
constexpr int64_t kInterleaveTolerance = 15000000;

/// Marks as refused every packet of `packets` whose time the data around it
/// contradict, with the packets of its stream that lack a position and
/// follow it (their times are reckoned from its own); and, of those whose
/// time stands, the time a packet is shown where it lies before its
/// decoding or further after it than any reordering of pictures puts it.
/// `byteOrder` lists the packets' indices in the order they lie in the file.
void JudgeStamps(std::vector<ScannedPacket>* packets, const std::vector<uint32_t>& byteOrder);

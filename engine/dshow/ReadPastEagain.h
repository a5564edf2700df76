// A demuxer that met data it could not read (a transport stream's dropout,
// where it looked for the next packet's start and gave up for this call)
// answers EAGAIN: nothing yet, read again, as FFmpeg's command line takes
// it. It is neither the end of the file nor a failure. Read again as long as
// the reading gets on through the file; a demuxer that answers EAGAIN
// without moving (kMostStalledReads times in a row) fails, so that it cannot
// hang the run.
#pragma once

#include <cstdint>

extern "C" {
#include <libavutil/error.h>
}

constexpr int kMostStalledReads = 100;

/// `read()` gives the next packet (av_read_frame's result), `position()`
/// where the reading has got in the file (-1 when unknown); `*skipped` is
/// set when the demuxer answered EAGAIN at all.
template <typename Read, typename Position>
int ReadPastEagain(Read&& read, Position&& position, bool* skipped) {
  int64_t reached = -1;
  int stalled = 0;
  for (;;) {
    const int result = read();
    if (result != AVERROR(EAGAIN)) return result;
    if (skipped) *skipped = true;
    const int64_t now = position();
    if (now > reached) {
      reached = now;
      stalled = 0;
    } else if (++stalled >= kMostStalledReads) {
      return result;
    }
  }
}

#!/usr/bin/env bash
# How long the main window goes without handling events while a long program
# stream is typed into Input and read through by the probe (a stream whose
# times may start over is read to its end for late streams and the join's
# length). Needs a build (cmake into ./build, or OSTREL_BUILD), ffmpeg and
# xvfb-run; --cold needs root (it drops the page cache before each run).
#
#   bash bench/window_source_read.sh [--parts N] [--runs N] [--cold] [--dir D]
#
# The source: one 60 s 720x576 25 fps mpeg2video part at 12 Mb/s with mp2
# stereo, joined byte for byte N times (default 58, about 3 GB) in D
# (default a new folder under /tmp), removed at the end. Prints the window's
# lines (window_source_read.cpp): when the facts came after the last key, the
# longest gap between handled events, and how long an event queued with the
# last key waited.
set -euo pipefail
cd "$(dirname "$0")/.."

parts=58
runs=3
cold=()
dir=
while [ $# -gt 0 ]; do
  case "$1" in
    --parts) parts="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --cold) cold=(--cold); shift ;;
    --dir) dir="$2"; shift 2 ;;
    *) echo "usage: $0 [--parts N] [--runs N] [--cold] [--dir D]" >&2; exit 2 ;;
  esac
done

build=${OSTREL_BUILD:-build}
bench="$build/bench/window_source_read"
[ -x "$bench" ] || { echo "no $bench: build first" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "needs xvfb-run" >&2; exit 1; }
if [ -z "$dir" ]; then
  dir=$(mktemp -d /tmp/ostrel-read-XXXXXX)
  trap 'rm -rf "$dir"' EXIT
else
  mkdir -p "$dir"
  trap 'rm -f "$dir/part.mpg" "$dir/joined.mpg" "$dir/stderr.txt"' EXIT
fi

echo "making $parts joined parts in $dir" >&2
ffmpeg -hide_banner -nostdin -loglevel error -y \
  -f lavfi -i "testsrc2=size=720x576:rate=25:duration=60" \
  -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=60" \
  -c:v mpeg2video -b:v 12M -c:a mp2 -ac 2 -f mpeg "$dir/part.mpg"
for ((i = 0; i < parts; ++i)); do cat "$dir/part.mpg"; done >"$dir/joined.mpg"

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "source: $parts parts, $(du -m "$dir/joined.mpg" | cut -f1) MiB; ${cold[*]:-page cache warm}"
# The toolkit's and the sound system's complaints go to a log, shown on failure.
GST_AUDIOSINK=fakesink xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$bench" --input "$dir/joined.mpg" --runs "$runs" "${cold[@]}" 2>"$dir/stderr.txt" || {
  cat "$dir/stderr.txt" >&2; exit 1; }

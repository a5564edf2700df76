#!/usr/bin/env bash
# Proves the encode against damaged sources as a fuzzer would: makes a few small sources of each
# container with ffmpeg, damages copies of them (flips bits, zeroes a stretch, cuts the file short,
# repeats a stretch), encodes each with build/bench/encode_file under a time bound and asserts,
# for every mutation, that the run ends on its own: exit 0 with a container the tests' checker
# accepts (bench/check_container) that plays at most a second longer than the pictures and sound
# FFmpeg decodes from the same bytes (where a stretch was zeroed, than the source itself: a
# dropout is filled on the source's timeline), or exit 1 with a reason; never a signal, never past the
# bound, and nothing left in its temporary or output folder. Needs a build and ffmpeg.
#
#   bash bench/mutation_sweep.sh [--seed N] [--count N | --minutes M] [--jobs N] [--bound S]
#                                [--keep DIR] [--results FILE] [--index I]...
#
#   --seed N     chooses every mutation (default 37); the same seed damages the same bytes
#   --count N    mutations 0 .. N-1 (default 240: ten of each kind for each source)
#   --minutes M  as many mutations as fit in M minutes instead, in order from 0
#   --jobs N     encodes at a time (default: the number of processors)
#   --bound S    seconds a run may take before it is killed and counted as a hang (default 30)
#   --keep DIR   copies each failing mutated file there, with what happened (DIR/INDEX-KIND-SOURCE)
#   --results FILE  writes every mutation's line there (index, source, kind, outcome, failure,
#                exit, seconds, length, FFmpeg's video and audio seconds, mutation, reason)
#   --index I    runs mutation I alone (again, to replay a failure); may be given more than once
#
# Mutation I damages source I mod 6 with kind (I / 6) mod 4, so any range of 24 covers every
# source with every kind. The bound: alone, an ordinary run of these 3 s sources takes 0.2 to 0.4 s,
# and a few seconds with every processor busy; 30 s is ten times that and more, so only a run that
# hangs, or whose damaged time stamps stretch the timeline to minutes, reaches it. A timeline
# stretched less is caught by the length check instead.
#
# Prints each failure as it happens, then how many mutations ran and how each ended: refusals
# grouped by their reason, with how many of them FFmpeg still decodes half or more of both the
# picture and the sound of, and each failure with the command that replays it; last
# "sweep: N passed, M failed". Exits 1 when a mutation failed, 2 for a wrong command line.
set -euo pipefail
cd "$(dirname "$0")/.."

seed=37
count=240
minutes=""
jobs=$(nproc)
bound=30
keep=""
results_copy=""
indices=()
usage() {
  echo "usage: $0 [--seed N] [--count N | --minutes M] [--jobs N] [--bound S] [--keep DIR] [--results FILE]" \
    "[--index I]..." >&2
  exit 2
}
whole() { [[ "${1:-}" =~ ^[0-9]+$ ]] || usage; }
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) whole "${2:-}"; seed=$2; shift 2 ;;
    --count) whole "${2:-}"; count=$2; shift 2 ;;
    --minutes) [[ "${2:-}" =~ ^[0-9]+(\.[0-9]+)?$ ]] || usage; minutes=$2; shift 2 ;;
    --jobs) whole "${2:-}"; jobs=$2; shift 2 ;;
    --bound) whole "${2:-}"; bound=$2; shift 2 ;;
    --keep) [ -n "${2:-}" ] || usage; keep=$2; shift 2 ;;
    --results) [ -n "${2:-}" ] || usage; results_copy=$2; shift 2 ;;
    --index) whole "${2:-}"; indices+=("$2"); shift 2 ;;
    *) usage ;;
  esac
done
if [ "$jobs" -eq 0 ] || [ "$bound" -eq 0 ]; then usage; fi

build=${OSTREL_BUILD:-build}
for program in encode_file check_container mutate_file; do
  if [ ! -x "$build/bench/$program" ]; then
    echo "no $build/bench/$program: build first (bash scripts/test.sh)" >&2
    exit 1
  fi
done
if [ -n "$keep" ]; then
  mkdir -p "$keep"
  keep=$(cd "$keep" && pwd)
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ostrel-sweep-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/sources" "$work/results"

# The sources: 3 s of a black picture with a white flash and a tone burst every 1.2 s, in each
# container. One thread and bit-exact flags, so that the same ffmpeg makes the same bytes.
seconds=3
fps=25
picture="color=c=black:s=320x240:r=$fps:d=$seconds,drawbox=c=white:t=fill:enable='lt(mod(t\,1.2)\,0.079)'"
sound="aevalsrc='if(lt(mod(t\,1.2)\,0.08)\,0.8*sin(2*PI*1000*t)\,0)':s=44100:d=$seconds"
mpeg2=(-c:v mpeg2video -q:v 5 -c:a mp2 -ac 2)
h264=(-c:v libx264 -preset veryfast -g 50 -pix_fmt yuv420p -c:a aac -ac 2)
make_source() {
  local name=$1
  shift
  ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "$picture" -f lavfi -i "$sound" \
    -threads 1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -map_metadata -1 "$@" \
    "$work/sources/$name"
}
make_source av.mpg "${mpeg2[@]}"
make_source av.ts "${mpeg2[@]}" -f mpegts
make_source h.ts "${h264[@]}" -f mpegts
make_source av.mp4 "${h264[@]}"
make_source av.mkv -c:v libx264 -preset veryfast -g 50 -pix_fmt yuv420p -c:a libvorbis -ac 2
make_source av.avi -c:v mpeg4 -q:v 5 -c:a libmp3lame -ac 2

SWEEP_BIN=$(cd "$build/bench" && pwd)
export SWEEP_BIN SWEEP_SOURCE_DIR="$work/sources" SWEEP_SOURCES="av.mpg av.ts h.ts av.mp4 av.mkv av.avi"
export SWEEP_FPS=$fps SWEEP_SECONDS=$seconds SWEEP_SEED=$seed SWEEP_BOUND=$bound SWEEP_WORK=$work SWEEP_KEEP=$keep

# Every index scheduled is noted, so that one whose run wrote no result still counts, as failed.
run_all() { tee -a "$work/scheduled" | xargs -P "$jobs" -n 1 bash bench/mutation_run.sh || true; }
begin=$(date +%s)
if [ ${#indices[@]} -gt 0 ]; then
  printf '%s\n' "${indices[@]}" | run_all
elif [ -n "$minutes" ]; then
  # Batches of a few rounds of jobs, until the time is up; the last batch may run over by its own length.
  deadline=$(awk -v b="$begin" -v m="$minutes" 'BEGIN { printf "%d", b + m * 60 }')
  next=0
  batch=$((jobs * 4))
  while [ "$(date +%s)" -lt "$deadline" ]; do
    seq "$next" $((next + batch - 1)) | run_all
    next=$((next + batch))
  done
elif [ "$count" -gt 0 ]; then
  seq 0 $((count - 1)) | run_all
fi
elapsed=$(($(date +%s) - begin))

results="$work/all"
while read -r index; do
  [ -s "$work/results/$index" ] ||
    printf '%s\t-\t-\tfailed\tsweep\t-\t0\t-\t0\t0\t-\tthe run wrote no result\n' "$index" >"$work/results/$index"
done < <(cat "$work/scheduled" 2>/dev/null)
find "$work/results" -type f -exec cat {} + | sort -n >"$results"
[ -z "$results_copy" ] || cp "$results" "$results_copy"
ran=$(wc -l <"$results")
awk -F'\t' -v ran="$ran" -v sources="$SWEEP_SOURCES" -v seed="$seed" -v jobs="$jobs" -v bound="$bound" -v elapsed="$elapsed" \
  -v half="$(awk -v s="$seconds" 'BEGIN { print s / 2 }')" '
  function kept(n) { return n > 0 ? n : 0 }
  {
    outcome[$4]++
    by[$2 "\t" $4]++
    if ($4 == "encoded" && $7 > slowest) slowest = $7
    if ($4 == "refused") {
      reason = $12
      gsub(/\/[^ ]*\/in\.[a-z0-9]+/, "IN", reason)
      gsub(/[0-9]+(\.[0-9]+)?/, "N", reason)
      reasons[reason]++
      if ($9 >= half && $10 >= half) { decodable++; decodableReasons[reason]++ }
    }
    if ($4 == "failed") {
      kinds[$5]++
      failures[++failed] = sprintf("  #%s %s %s (%s): %s\n    replay: bash bench/mutation_sweep.sh --seed %s --index %s --keep DIR", \
        $1, $2, $3, $11, $12, seed, $1)
    }
  }
  END {
    printf "\nsweep: seed %s, %d mutation(s), %d job(s), bound %s s, %d s in all\n", seed, ran, jobs, bound, elapsed
    printf "  exit 0, accepted, no longer than FFmpeg decodes + 1 s: %d (slowest %.2f s)\n", kept(outcome["encoded"]), slowest
    printf "  exit 1 with a reason: %d (%d of them where FFmpeg decodes half of both picture and sound or more)\n", \
      kept(outcome["refused"]), kept(decodable)
    printf "  failed: %d", kept(outcome["failed"])
    sep = " ("
    for (k in kinds) { printf "%s%s %d", sep, k, kinds[k]; sep = ", " }
    printf "%s\n", failed ? ")" : ""
    printf "by source (exit 0 / exit 1 / failed):\n"
    count = split(sources, names, " ")
    for (i = 1; i <= count; i++)
      printf "  %-7s %4d %4d %4d\n", names[i], kept(by[names[i] "\tencoded"]), kept(by[names[i] "\trefused"]), \
        kept(by[names[i] "\tfailed"])
    if (outcome["refused"]) {
      printf "refusals by reason (numbers as N; in brackets, how many FFmpeg decodes half of both streams of):\n"
      fflush()
      for (r in reasons) printf "  %4d (%d) %s\n", reasons[r], kept(decodableReasons[r]), r | "sort -rn"
      close("sort -rn")
    }
    if (failed) printf "failures:\n"
    for (i = 1; i <= failed; i++) print failures[i]
    printf "sweep: %d passed, %d failed\n", ran - kept(outcome["failed"]), kept(outcome["failed"])
    exit (failed > 0)
  }' "$results"

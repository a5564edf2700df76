#!/usr/bin/env bash
# One mutation of the sweep (bench/mutation_sweep.sh starts this, many at a time): damages a copy
# of one source, encodes it with build/bench/encode_file under a time bound, judges how the run
# ended and writes one line of tab-separated fields to $SWEEP_WORK/results/INDEX:
#
#   index source kind outcome failure exit seconds length ffmpeg-video-s ffmpeg-audio-s mutation text
#
# outcome is "encoded" (exit 0, the checker accepts the container, and it plays at most a second
# longer than FFmpeg decodes of the same bytes, or, where a stretch was zeroed, than the source),
# "refused" (exit 1 with a reason, which is the text) or "failed", with the first failure's kind
# (timeout, signal, bad-container, too-long, no-reason, left-behind, exit-N) and every failure in
# the text.
#
#   mutation_run.sh INDEX
#
# Set by the sweep: SWEEP_BIN (the bench programs), SWEEP_SOURCES (the sources' names, in order),
# SWEEP_SOURCE_DIR, SWEEP_FPS (their frame rate), SWEEP_SECONDS (their length), SWEEP_SEED,
# SWEEP_BOUND, SWEEP_WORK, and SWEEP_KEEP (a folder for failing inputs, or empty). The index alone
# chooses the source (INDEX mod the number of sources), the kind (the next digit, as it were,
# mod 4) and the mutation's numbers.
set -uo pipefail

index=$1
read -r -a sources <<<"$SWEEP_SOURCES"
kinds=(flip zero cut repeat)
count=${#sources[@]}
source_name=${sources[index % count]}
kind=${kinds[(index / count) % 4]}

run="$SWEEP_WORK/runs/$index"
log="$SWEEP_WORK/logs/$index"
input="$run/in.${source_name##*.}"
output="$run/out/out.osq"
mkdir -p "$run/tmp" "$run/out" "$SWEEP_WORK/logs" "$SWEEP_WORK/results"

# A field may not hold a tab or a line break.
field() { tr '\t\n' '  ' <<<"$1" | sed 's/ *$//'; }

if ! mutation=$("$SWEEP_BIN/mutate_file" --kind "$kind" --seed "$SWEEP_SEED" --index "$index" \
  "$SWEEP_SOURCE_DIR/$source_name" "$input" 2>&1); then
  printf '%s\t%s\t%s\tfailed\tsweep\t-\t0\t-\t-\t-\t-\tthe mutator failed: %s\n' "$index" "$source_name" \
    "$kind" "$(field "$mutation")" >"$SWEEP_WORK/results/$index"
  exit 0
fi

# TMPDIR too, so that a temporary file made anywhere but --tmp is still seen as left behind.
begin=$(date +%s.%N)
# The group's own error output is the shell's word on a killed child, which the outcome says anyway.
{
  TMPDIR="$run/tmp" timeout --verbose -s KILL "$SWEEP_BOUND" "$SWEEP_BIN/encode_file" --input "$input" \
    --output "$output" --tmp "$run/tmp" </dev/null >"$log.out" 2>"$log.err"
} 2>/dev/null
code=$?
end=$(date +%s.%N)
seconds=$(awk -v b="$begin" -v e="$end" 'BEGIN { printf "%.2f", e - b }')

# What FFmpeg decodes of the same bytes: pictures passed through one for one (no frame is made up
# or dropped to keep a rate), sound as samples at the source's rate. Its reported durations are
# not used: the damaged stamp that could lead the engine astray could lead them astray too.
decode() {
  timeout -s KILL "$SWEEP_BOUND" ffmpeg -nostdin -hide_banner -v quiet -i "$input" "$@" 2>/dev/null ||
    { [ $? -ne 137 ] || touch "$log.ffmpeg-killed"; }
}
pictures=$(decode -map '0:v:0?' -fps_mode passthrough -f framecrc - | grep -vc '^#')
audio_bytes=$(decode -map '0:a:0?' -ac 1 -ar 44100 -f s16le - | wc -c)
video_s=$(awk -v n="$pictures" -v r="$SWEEP_FPS" 'BEGIN { printf "%.3f", n / r }')
audio_s=$(awk -v n="$audio_bytes" 'BEGIN { printf "%.3f", n / 2 / 44100 }')

problems=()
failure=""
fail() {
  [ -n "$failure" ] || failure=$1
  problems+=("$2")
}

length="-"
reason=""
if grep -q '^timeout: sending signal' "$log.err"; then
  fail timeout "still running after ${SWEEP_BOUND} s, killed"
elif [ "$code" -ge 128 ]; then
  fail signal "ended by SIG$(kill -l $((code - 128)) 2>/dev/null || echo $((code - 128)))"
elif [ "$code" -eq 0 ]; then
  if check=$("$SWEEP_BIN/check_container" "$output" 2>"$log.check"); then
    length=$(sed -n 's/^length: //p' <<<"$check")
    # A dropout is encoded across on the source's own timeline (the README promises it): the last
    # picture and silence fill the time its stamps span, also where the packets after it cannot
    # be decoded until the next key frame. Only the source's own length bounds that; every other
    # kind of damage is held to what FFmpeg decodes.
    limit=$(awk -v v="$video_s" -v a="$audio_s" 'BEGIN { printf "%.3f", (v > a ? v : a) + 1 }')
    [ "$kind" != zero ] || limit=$(awk -v s="$SWEEP_SECONDS" 'BEGIN { printf "%.3f", s + 1 }')
    if awk -v l="$length" -v m="$limit" 'BEGIN { exit !(l > m) }'; then
      over=$(awk -v l="$length" -v m="$limit" 'BEGIN { printf "%.3f", l - m + 1 }')
      fail too-long "plays $length s, $over s more than allowed ($video_s s of pictures, $audio_s s of sound decoded by FFmpeg)"
      [ ! -e "$log.ffmpeg-killed" ] || problems+=("(FFmpeg itself was killed at the bound)")
    fi
  else
    fail bad-container "the checker rejects the container: $(head -3 "$log.check" | sed 's/^check_container: //')"
  fi
elif [ "$code" -eq 1 ]; then
  # The reason is what stays of the error output without the warnings and the failure's heading.
  reason=$(grep -v -e '^encode_file: warning:' -e '^encode_file: the encode failed:$' "$log.err" | grep -m1 .)
  [ -n "$reason" ] || fail no-reason "exit 1 without a reason"
else
  fail "exit-$code" "exit $code"
fi

# Nothing may stay behind but a complete container, and that only after exit 0.
left=$(cd "$run" && find tmp out -mindepth 1 ! -path out/out.osq 2>/dev/null | head -5 | tr '\n' ' ')
[ "$code" -ne 0 ] && [ -e "$output" ] && left+="out/out.osq "
others=$(cd "$run" && find . -mindepth 1 -maxdepth 1 ! -name tmp ! -name out ! -name "in.*" | head -5 | tr '\n' ' ')
[ -z "$left$others" ] || fail left-behind "left behind: $left$others"

if [ -n "$failure" ]; then
  outcome=failed
  text="${problems[*]}"
  if [ -n "$SWEEP_KEEP" ]; then
    kept="$SWEEP_KEEP/$index-$kind-$source_name"
    cp "$input" "$kept"
    {
      echo "mutation $index of seed $SWEEP_SEED: $mutation of $source_name"
      echo "failure: $text"
      echo "encode_file exit $code after $seconds s; its error output:"
      cat "$log.err"
    } >"$kept.txt"
  fi
elif [ "$code" -eq 0 ]; then
  outcome=encoded
  text=""
else
  outcome=refused
  text=$reason
fi
printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$index" "$source_name" "$kind" "$outcome" \
  "${failure:--}" "$code" "$seconds" "$length" "$video_s" "$audio_s" "$(field "$mutation")" "$(field "$text")" \
  >"$SWEEP_WORK/results/$index"
[ "$outcome" != failed ] || printf 'FAIL %s %s %s: %s (%s)\n' "$index" "$source_name" "$kind" "$text" "$mutation"
rm -rf "$run"
exit 0

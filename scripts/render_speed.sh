#!/usr/bin/env bash
# How much faster than real time fcplay renders as a whole process (start-up, replayer, mixer and
# WAV writing): `fcplay --wav - --seconds S` into /dev/null for each interpolation and rate, RUNS
# times, each run's time as a multiple of S. The listening mixer's goals: smooth at least 1,000
# times real time at 48,000 Hz and 400 times at 192,000 Hz.
# Usage: scripts/render_speed.sh [BUILD_DIR] [MODULE] [SECONDS] [RUNS]
set -euo pipefail
build=${1:-build} module=${2:-assets/song.fc14} seconds=${3:-600} runs=${4:-3}
fcplay=$build/tools/fcplay/fcplay
for output in "exact 44100" "linear 48000" "smooth 22050" "smooth 44100" "smooth 48000" \
              "smooth 96000" "smooth 192000"; do
  set -- $output
  line="$1 at $2 Hz:"
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$fcplay" --wav - --seconds "$seconds" --rate "$2" --interpolation "$1" "$module" >/dev/null
    end=$(date +%s%N)
    line+=$(awk -v ns=$((end - start)) -v s="$seconds" 'BEGIN { printf " %.0fx", s / (ns / 1e9) }')
  done
  echo "$line"
done

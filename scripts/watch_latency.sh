#!/usr/bin/env bash
# How soon watch mode is heard to take in a save late in the longest entry a module allows: plays a
# song source of one step at speed 255 (163.2 s an entry, every voice sounding) with
# `fcplay --watch` on SDL's dummy sound driver (which plays in real time and keeps nothing), saves
# a change to one of its patterns SECONDS into the entry, and prints fcplay's own "rebuilt, heard
# N ms after the save" line and the processor time fcplay used in the three seconds after the
# save (a swap placed at once costs a few milliseconds of it).
# Usage: scripts/watch_latency.sh [BUILD_DIR] [RATE] [INTERPOLATION] [SECONDS]
set -euo pipefail
build=${1:-build} rate=${2:-192000} interpolation=${3:-smooth} seconds=${4:-146}
fcplay=$(cd "$build" && pwd)/tools/fcplay/fcplay
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")/.." && pwd)
cp "$here/assets/song/instruments.fcs" "$here/assets/song/patterns.fcs" "$work/"
cat >"$work/long.fcs" <<'EOF'
include instruments.fcs
include patterns.fcs
song speed 255
  bass_verse  verse1  drums_verse  arps
EOF

cpu_ms() {  # user + system time of the process, in milliseconds
  awk -v hz="$(getconf CLK_TCK)" '{ print int(($14 + $15) * 1000 / hz) }' "/proc/$1/stat"
}

SDL_AUDIODRIVER=dummy "$fcplay" --watch --rate "$rate" --interpolation "$interpolation" \
  --seconds $((seconds + 6)) "$work/long.fcs" </dev/null 2>"$work/err" &
pid=$!
sleep "$seconds"
before=$(cpu_ms "$pid")
sed -i 's/A-1:bass . A-1 . A-2/A-1:bass . A-2 . A-2/' "$work/patterns.fcs"
sleep 3
after=$(cpu_ms "$pid")
wait "$pid" || true
pid=
heard=$(grep -o 'rebuilt, heard [0-9]* ms after the save' "$work/err" || echo "no rebuild heard")
echo "$rate Hz $interpolation, a save $seconds s into a 163.2 s entry: $heard;" \
  "$((after - before)) ms of processor time in the 3 s after it"

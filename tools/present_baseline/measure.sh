#!/usr/bin/env bash
# Measures, in one run under Xvfb with openbox, the intro's and the bare presentation loop's CPU
# use at the display's rate and their time from process start to the first presented frame.
# Usage: tools/present_baseline/measure.sh BUILD_DIR [seconds] [rounds]
set -u
build=$1
seconds=${2:-10}
rounds=${3:-3}
work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; wait "${pids[i]}" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$work/display")"
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
sleep 1
export SDL_AUDIODRIVER=dummy PLATFORM_FIRST_FRAME_STAMP=1
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

measure() {  # program -> "cpu% first_frame_ms"
  local start pid stamp t0 t1
  start=$(date +%s%N)
  "$1" 2>"$work/err" &
  pid=$!
  for _ in $(seq 200); do grep -q first-frame "$work/err" 2>/dev/null && break; sleep 0.01; done
  stamp=$(awk '/first-frame/ {print $2}' "$work/err")
  sleep 2
  t0=$(cpu_ticks "$pid")
  sleep "$seconds"
  t1=$(cpu_ticks "$pid")
  kill "$pid"; wait "$pid" 2>/dev/null
  echo "$(( (t1 - t0) * 1000 / ticks / seconds ))" "$(( (stamp - start) / 1000000 ))"
}

echo "program            CPU (0.1 % of a core)   start to first frame (ms)"
for round in $(seq "$rounds"); do
  for prog in tools/present_baseline/present_baseline intro/intro; do
    read -r cpu first < <(measure "$build/$prog")
    printf '%-18s %8s %26s\n' "$(basename "$prog")" "$cpu" "$first"
  done
done

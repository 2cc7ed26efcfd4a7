#!/usr/bin/env bash
# Measures, in one run under Wine (Xvfb 1280x1024 with openbox, no sound server), intro.exe against
# present_baseline.exe, the bare Win32 loop presenting one unchanging 640x480 frame: the CPU each
# Windows process uses over the same stretch (after a start-up allowance), their ratio, and the
# intro's frames per second over its whole run (INTRO_STATS). Programs alternate, so load drifts
# touch both alike; the medians over the rounds are reported.
# Usage: tools/present_baseline/measure_wine.sh [WINDOWS_BUILD] [seconds per reading] [rounds]
set -u
win=${1:-build-win}
seconds=${2:-20}
rounds=${3:-3}
for tool in Xvfb openbox xdotool xprop wine; do
  command -v "$tool" >/dev/null || { echo "measure_wine.sh: $tool is missing"; exit 1; }
done
win=$(cd "$win" && pwd)
# A fresh prefix and the X session, as the checks under Wine make them.
tests=$(dirname "$0")/../../tests
source "$tests/platform/win32/wine_session.sh"
source "$tests/e2e/xvfb_session.sh"
work=$session_dir
"$tests/platform/win32/wine_prefix.sh" make "$work/prefix_note" >/dev/null ||
  { echo "measure_wine.sh: no Wine prefix could be made"; exit 1; }
use_wine_prefix "$work/prefix_note"
trap '"$tests/platform/win32/wine_prefix.sh" remove "$work/prefix_note"; session_cleanup' EXIT
export PULSE_SERVER=unix:$work/none ALSA_CONFIG_PATH=$work/none
start_x_session
timeout 60 wineserver -p 2>/dev/null  # kept running between the programs

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
hz=$(getconf CLK_TCK)
measure() {  # program -> "cpu_seconds" (and frames per second for the intro, in $work/fps)
  local program=$1 pid before after
  INTRO_STATS="Z:${work//\//\\}\\stats" wine "$win/$program.exe" >/dev/null 2>&1 &
  pid=$!
  session_pids+=("$pid")
  for _ in $(seq 300); do
    xdotool search --onlyvisible --class "$program.exe" >/dev/null 2>&1 && break; sleep 0.1; done
  sleep 3
  before=$(cpu_ticks "$pid")
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  xdotool keydown Escape; sleep 0.1; xdotool keyup Escape
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.4f\n", t / hz / s }'
}
for round in $(seq "$rounds"); do
  b=$(measure present_baseline)
  rm -f "$work/stats"
  i=$(measure intro)
  fps=$(awk '/frames_per_second/ {print $2}' "$work/stats" 2>/dev/null)
  echo "round $round: CPU share present_baseline $b, intro $i; intro frames per second ${fps:-?}"
  echo "$b" >>"$work/b"; echo "$i" >>"$work/i"; echo "${fps:-0}" >>"$work/f"
done
median=$(dirname "$0")/../../scripts/median.sh
b=$("$median" <"$work/b"); i=$("$median" <"$work/i"); f=$("$median" <"$work/f")
echo "median CPU share (of one core): present_baseline $b, intro $i, ratio" \
  "$(awk -v b="$b" -v i="$i" 'BEGIN { printf "%.2f", (b > 0 ? i / b : 0) }'); intro frames per second $f"

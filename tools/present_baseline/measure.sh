#!/usr/bin/env bash
# Measures, in one run under Xvfb (1280x1024) with openbox, the intro against the bare presenting
# loop: CPU use at the display's rate in the normal window and maximised, and the time from process
# start to the first presented frame as the X server sees it (first_frame_watch). Each round starts
# every program afresh in both window states, one after the other, so load drifts touch both
# alike; the medians over the rounds give the ratios intro / present_baseline.
# Usage: tools/present_baseline/measure.sh BUILD_DIR [seconds per reading] [rounds]
set -u
build=$1
seconds=${2:-10}
rounds=${3:-3}
watch=$build/tools/present_baseline/first_frame_watch
baseline=$build/tools/present_baseline/present_baseline
intro=$build/intro/intro
for tool in Xvfb openbox xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "measure.sh: $tool is missing"; exit 1; }
done
# The X session as the end-to-end checks start it.
source "$(dirname "$0")/../../tests/e2e/xvfb_session.sh"
work=$session_dir
start_x_session
export SDL_AUDIODRIVER=dummy

# Nanoseconds on a CPU so far, per thread of process $1: "tid ns" lines.
thread_times() {
  local stat
  for stat in /proc/"$1"/task/*/schedstat; do
    local tid=${stat%/schedstat}
    echo "${tid##*/} $(cut -d' ' -f1 "$stat" 2>/dev/null || echo 0)"
  done
}

window_of() {  # the visible window of process $1
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

maximise() {  # presses Space in the window of process $1 and waits until it fills the screen
  local id
  id=$(window_of "$1") || return 1
  xdotool windowactivate --sync "$id" 2>/dev/null
  xdotool key space
  for _ in $(seq 100); do
    xwininfo -id "$id" | grep -q 'Width: 1280' && return 0
    sleep 0.05
  done
  return 1
}

measure() {  # program window_state -> "cpu_percent first_frame_ms"
  local program=$1 state=$2 args=() watcher pid first
  [ "$state" = maximised ] && [ "$program" = "$baseline" ] && args=(--maximised)
  rm -f "$work/watch"
  "$watch" "$program" "${args[@]}" >"$work/watch" 2>/dev/null &
  watcher=$!
  for _ in $(seq 400); do [ -s "$work/watch" ] && break; sleep 0.05; done
  read -r _ pid _ first <"$work/watch"
  [ -n "${pid:-}" ] || { echo "measure.sh: $program did not start" >&2; echo "0 0"; return; }
  [[ "$first" =~ ^[0-9.]+$ ]] || { echo "measure.sh: no first frame from $program" >&2; first=0; }
  if [ "$state" = maximised ] && [ "$program" = "$intro" ]; then
    maximise "$pid" || echo "measure.sh: the intro did not maximise" >&2
  elif [ "$state" = maximised ]; then
    local id
    id=$(window_of "$pid") && for _ in $(seq 100); do
      xwininfo -id "$id" | grep -q 'Width: 1280' && break
      sleep 0.05
    done
  fi
  sleep 2
  thread_times "$pid" >"$work/t0"
  local t0 t1
  t0=$(date +%s%N)
  sleep "$seconds"
  thread_times "$pid" >"$work/t1"
  t1=$(date +%s%N)
  kill "$pid"
  wait "$watcher" 2>/dev/null
  awk -v wall=$((t1 - t0)) -v first="$first" 'NR == FNR { before[$1] = $2; next }
    { used += $2 - before[$1] } END { printf "%.2f %s\n", used * 100 / wall, first }' \
    "$work/t0" "$work/t1"
}

median=$(dirname "$0")/../../scripts/median.sh

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-5s %-18s %-10s %18s %18s\n' round program window "CPU (% of a core)" "first frame (ms)"
: >"$work/results"
for round in $(seq "$rounds"); do
  for state in windowed maximised; do
    for program in "$baseline" "$intro"; do
      read -r cpu first < <(measure "$program" "$state")
      name=$(basename "$program")
      printf '%-5s %-18s %-10s %18s %18s\n' "$round" "$name" "$state" "$cpu" "$first"
      echo "$name $state $cpu $first" >>"$work/results"
    done
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

pick() { awk -v n="$1" -v s="$2" -v f="$3" '$1 == n && (s == "any" || $2 == s) { print $f }' "$work/results" | "$median"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }
for state in windowed maximised; do
  b=$(pick present_baseline "$state" 3)
  i=$(pick intro "$state" 3)
  echo "median CPU $state: present_baseline $b %, intro $i %, ratio $(ratio "$i" "$b") (goal 1.5 at most)"
done
b=$(pick present_baseline any 4)
i=$(pick intro any 4)
echo "median first frame: present_baseline $b ms, intro $i ms, ratio $(ratio "$i" "$b") (goal 1.25 at most)"

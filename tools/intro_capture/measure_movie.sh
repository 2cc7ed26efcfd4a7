#!/usr/bin/env bash
# Measures intro_capture --video against its targets: the 1080p60 .mp4 at least half real time,
# the 640x480 lossless .mkv at least real time, resident memory under 300 MB at 1080p. Prints the
# wall and CPU time per second of movie, the peak resident memory and the load average around
# each run (the wall time is only meaningful on a quiet machine; the CPU time much less affected).
# Usage: tools/intro_capture/measure_movie.sh BUILD_DIR [seconds]
set -u
build=$1
seconds=${2:-70}
capture=$build/tools/intro_capture/intro_capture
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

measure() {  # name, target (movie seconds per wall second), then the arguments
  local name=$1 target=$2 load
  shift 2
  load=$(cut -d' ' -f1 /proc/loadavg)
  /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$capture" "$@" ||
    { echo "$name: intro_capture failed"; return 1; }
  read -r wall user sys rss <"$work/time"
  awk -v n="$name" -v s="$seconds" -v w="$wall" -v u="$user" -v k="$sys" -v m="$rss" \
      -v t="$target" -v l0="$load" -v l1="$(cut -d' ' -f1 /proc/loadavg)" \
      -v f="$(stat -c %s "$work"/movie.*)" '
    BEGIN {
      verdict = t == 0 ? "no target" : sprintf("target %.1fx: %s", t, s / w >= t ? "met" : "missed")
      printf "%-20s %6.1f s wall for %g s (%.2fx real time, %s), %.2f CPU s per s,",
             n, w, s, s / w, verdict, (u + k) / s
      printf " %d MB resident, %.1f MB, load %s -> %s\n", m / 1024, f / 1e6, l0, l1
    }'
  rm -f "$work"/movie.*
}

measure "1080p60 .mp4" 0.5 --video "$work/movie.mp4" --seconds "$seconds"
measure "640x480 .mkv" 1 --video "$work/movie.mkv" --seconds "$seconds" --size 640x480
measure "1080p60 .mkv" 0 --video "$work/movie.mkv" --seconds "$seconds"

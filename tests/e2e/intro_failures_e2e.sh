#!/usr/bin/env bash
# The intro with no display at all: it must print one line naming the problem on stderr and end
# with exit code 1 within a second, both with DISPLAY naming an X server that is not there and
# with DISPLAY not set. (Any other missing device leaves it running; the window tests cover that.)
# Usage: no_display_e2e.sh INTRO
set -uo pipefail
intro=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A display number nobody serves: no socket and no lock file for it.
free_display=
for n in $(seq 900 999); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then free_display=":$n"; break; fi
done
[ -n "$free_display" ] || { echo "no free display number"; exit 77; }

failures=0
check() {
  local name=$1; shift
  local started ended code lines
  started=$(date +%s%N)
  # Sound would come after the window; the dummy driver keeps a machine's sound setup out of it.
  env "$@" SDL_AUDIODRIVER=dummy timeout 5 "$intro" >"$work/out" 2>"$work/err"
  code=$?
  ended=$(date +%s%N)
  local ms=$(((ended - started) / 1000000))
  lines=$(wc -l <"$work/err")
  if [ "$code" != 1 ]; then
    echo "FAIL [$name]: exit code $code (expected 1; 124 means still running after 5 s)"
    failures=$((failures + 1))
  elif [ "$ms" -gt 1000 ]; then
    echo "FAIL [$name]: ended after $ms ms (expected within a second)"
    failures=$((failures + 1))
  elif [ "$lines" != 1 ] || ! grep -qi "display" "$work/err"; then
    echo "FAIL [$name]: stderr should be one line naming the display:"; cat "$work/err"
    failures=$((failures + 1))
  else
    echo "ok [$name] ($ms ms): $(cat "$work/err")"
  fi
}

check "no X server at $free_display" DISPLAY="$free_display"
check "DISPLAY not set" -u DISPLAY -u WAYLAND_DISPLAY
[ "$failures" = 0 ]

#!/usr/bin/env bash
# The intro where it cannot run or cannot go on: each case must end it with one line on stderr
# naming the problem and exit code 1, at once (within a second of the start, or of the X server's
# end). The cases: no X server at DISPLAY, DISPLAY not set, too few file descriptors to reach the
# server (ulimit -n 5), too little memory for the start-up (ulimit -v 40 MB) (these two not under
# the sanitizers, whose runtime needs descriptors and address space of its own), and the X server
# killed under a running intro (three times, each with a fresh server). (Any other missing device
# leaves it running; the window tests cover that.)
# Usage: intro_failures_e2e.sh INTRO
set -uo pipefail
intro=$1
command -v Xvfb >/dev/null || { echo "Xvfb not installed: skipped"; exit 77; }
source "$(dirname "$0")/xvfb_session.sh"
work=$session_dir
# Sound would come after the window; the dummy driver keeps a machine's sound setup out of it.
export SDL_AUDIODRIVER=dummy

# A display number nobody serves: no socket and no lock file for it.
free_display=
for n in $(seq 900 999); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then free_display=":$n"; break; fi
done
[ -n "$free_display" ] || { echo "no free display number"; exit 77; }

failures=0
# verdict NAME CODE MILLISECONDS WORD: exit code 1 within the time, one line holding WORD.
verdict() {
  local name=$1 code=$2 ms=$3 word=$4 limit=${5:-1000} lines
  lines=$(grep -c '' "$work/err")
  if [ "$code" != 1 ]; then
    echo "FAIL [$name]: exit code $code (expected 1; 124 means still running after 5 s)"
    failures=$((failures + 1))
  elif [ "$ms" -gt "$limit" ]; then
    echo "FAIL [$name]: ended after $ms ms (expected within $limit ms)"
    failures=$((failures + 1))
  elif [ "$lines" != 1 ] || ! grep -qi "$word" "$work/err"; then
    echo "FAIL [$name]: stderr should be one line naming the $word:"; cat "$work/err"
    failures=$((failures + 1))
  else
    echo "ok [$name] ($ms ms): $(cat "$work/err")"
  fi
}

# at_start NAME WORD LIMITS ENV...: the intro under `ulimit LIMITS` (none when empty) with the
# environment given.
at_start() {
  local name=$1 word=$2 limits=$3 started code
  shift 3
  started=$(date +%s%N)
  env "$@" timeout 5 bash -c "${limits:+ulimit $limits && }exec \"\$0\"" "$intro" \
    >/dev/null 2>"$work/err"
  code=$?
  verdict "$name" "$code" $((($(date +%s%N) - started) / 1000000)) "$word"
}

at_start "no X server at $free_display" display "" DISPLAY="$free_display"
at_start "DISPLAY not set" display "" -u DISPLAY -u WAYLAND_DISPLAY
start_x_session
linked=$(ldd "$intro")  # whole, then matched: grep -q leaving early would break ldd's pipe
if [[ $linked == *libasan* || $linked == *libubsan* ]]; then
  echo "skipped [descriptor limit 5]: the sanitizers' runtime opens descriptors of its own to" \
    "check memory, and with none left reports objects it cannot read as broken"
  echo "skipped [address space 40 MB]: the address sanitizer's shadow memory needs far more"
else
  at_start "descriptor limit 5" "file descriptors" "-n 5"
  at_start "address space 40 MB" memory "-v 40000"
fi

for try in 1 2 3; do
  [ "$try" = 1 ] || start_x_session
  "$intro" >/dev/null 2>"$work/err" &
  intro_pid=$!
  session_pids+=("$intro_pid")
  if ! wait_for_window "$intro_pid" >/dev/null; then
    echo "FAIL [X server killed, try $try]: the intro shows no window; it said: $(cat "$work/err")"
    failures=$((failures + 1))
    continue
  fi
  sleep 1
  kill -KILL "$xvfb_pid"
  killed=$(date +%s%N)
  wait_for_exit "$intro_pid" 5
  code=$exit_code
  [ "$code" = hung ] && { kill -KILL "$intro_pid"; code=124; }
  verdict "X server killed, try $try" "$code" $((($(date +%s%N) - killed) / 1000000)) "X server" 2000
  kill "$wm_pid" 2>/dev/null
done
[ "$failures" = 0 ]

#!/usr/bin/env bash
# The intro in a real window under Xvfb with openbox, driven by xdotool: a borderless 640x480
# window centred on the screen showing the tunnel's raster; Space maximises to the screen's size
# and back to 640x480 at the centre; a right click and a close request change nothing; Escape
# (also held or tapped while another window has the focus) and a left click end it with exit
# code 0 within a second; SIGTERM still ends it. The window's state under fast presses and changes
# from outside, under three window managers, is window_state_e2e.sh's. Exits 77 (skipped) only when Xvfb is not installed.
set -u
intro=$1
command -v Xvfb >/dev/null || { echo "Xvfb not installed: skipped"; exit 77; }
for tool in openbox xdotool xwininfo xprop import convert xmessage; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing"; exit 1; }
done

source "$(dirname "$0")/xvfb_session.sh"
work=$session_dir
pids=()
cleanup() {  # what the checks started, newest first; then the X session
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null
    wait "${pids[i]}" 2>/dev/null
  done
  session_cleanup
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -n "${wm_pid:-}" ] && window_manager_state
  exit 1
}

start_x_session
export SDL_AUDIODRIVER=dummy

start_intro() {
  "$intro" >"$work/intro.log" 2>&1 &
  intro_pid=$!
  pids+=("$intro_pid")
  window=""
  for _ in $(seq 200); do
    window=$(xdotool search --pid "$intro_pid" 2>/dev/null | head -1)
    [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q IsViewable && break
    sleep 0.05
  done
  [ -n "$window" ] || fail "no intro window appeared"
  xdotool windowactivate --sync "$window" 2>/dev/null
  sleep 0.3
}
geometry() { window_geometry "$window"; }
wait_geometry() {
  wait_for_geometry "$window" "$1" || fail "$2: window is $(geometry), not $1"
}
still_running() {
  sleep 0.5
  kill -0 "$intro_pid" 2>/dev/null || fail "$1 ended the intro"
}
ends_with_zero_within_a_second() {  # bash reaps its children, so kill -0 fails once it ended
  local deadline=$(($(date +%s%N) + 1000000000))
  while kill -0 "$intro_pid" 2>/dev/null && [ "$(date +%s%N)" -lt "$deadline" ]; do sleep 0.02; done
  kill -0 "$intro_pid" 2>/dev/null && fail "$1 did not end the intro within a second"
  wait "$intro_pid"
  local rc=$?
  [ "$rc" -eq 0 ] || fail "$1 ended the intro with exit code $rc"
}

start_intro
wait_geometry "320 272 640 480" "at start"
[ "$(xprop -id "$window" _NET_FRAME_EXTENTS)" = "_NET_FRAME_EXTENTS(CARDINAL) = 0, 0, 0, 0" ] ||
  fail "window has a frame: $(xprop -id "$window" _NET_FRAME_EXTENTS)"
title=$(xprop -id "$window" WM_NAME | sed 's/^[^=]*= *//')
[ -z "$title" ] || [ "$title" = '""' ] || fail "title is not empty: $title"

# The tunnel's raster: outside the rows the logo and the text may cover (30..450), lit pixels lie
# only at columns that are multiples of 4 and rows that are multiples of 2.
import -window root "$work/shot.png"
for band in "640x30+320+272 0" "640x29+320+723 451"; do
  set -- $band
  convert "$work/shot.png" -crop "$1" +repage txt:- | awk -F'[,: ]+' -v top="$2" '
    NR > 1 && $0 !~ /#000000/ { lit++; if ($1 % 4 || ($2 + top) % 2) stray++ }
    END { if (stray || lit < 300) { print "stray " stray+0 " lit " lit+0; exit 1 } }' ||
    fail "the screenshot rows from $2 are not the tunnel raster"
done

press_space
wait_geometry "0 0 1280 1024" "after Space"
press_space
wait_geometry "320 272 640 480" "after Space again"

xdotool mousemove 600 500 click 3
still_running "a right click"
xdotool key alt+F4
still_running "a close request"
wait_geometry "320 272 640 480" "after the close request"
xdotool mousemove 600 500 click 1
ends_with_zero_within_a_second "a left click"

start_intro
xdotool key Escape
ends_with_zero_within_a_second "Escape"

# Escape while another window has the focus, read from the global key state: held across
# frames, and tapped between two frames.
xmessage -geometry +0+0 "another window" >"$work/xmessage.log" 2>&1 &
pids+=($!)
other=""
for _ in $(seq 100); do other=$(xdotool search --class Xmessage 2>/dev/null | head -1)
  [ -n "$other" ] && break; sleep 0.05; done
[ -n "$other" ] || fail "no second window"
for press in held tapped; do
  start_intro
  xdotool windowactivate --sync "$other"
  sleep 0.2
  [ "$(xdotool getactivewindow)" = "$other" ] || fail "the other window did not take the focus"
  if [ "$press" = held ]; then
    xdotool keydown Escape; sleep 0.1; xdotool keyup Escape
  else
    xdotool key Escape
  fi
  ends_with_zero_within_a_second "Escape $press while another window has the focus"
done

start_intro
kill -TERM "$intro_pid"
for _ in $(seq 20); do kill -0 "$intro_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$intro_pid" 2>/dev/null && fail "SIGTERM did not end the intro"
echo "intro window: ok"

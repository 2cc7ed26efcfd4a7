#!/usr/bin/env bash
# The intro in a real window under Xvfb with openbox, driven by xdotool: a borderless 640x480
# window centred on the screen showing the tunnel's raster; Space maximises to the screen's size
# and back to 640x480 at the centre; a right click and a close request change nothing; a maximise,
# a restore or a minimise by another program is put back by the next frames; Escape
# (also held or tapped while another window has the focus) and a left click end it with exit
# code 0 within a second; SIGTERM still ends it. Exits 77 (skipped) only when Xvfb is not installed.
set -u
intro=$1
command -v Xvfb >/dev/null || { echo "Xvfb not installed: skipped"; exit 77; }
for tool in openbox xdotool xwininfo xprop xev wmctrl import convert xmessage; do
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
geometry() {  # x y width height of the intro window
  xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
wait_geometry() {
  for _ in $(seq 60); do [ "$(geometry)" = "$1" ] && return 0; sleep 0.05; done
  fail "$2: window is $(geometry), not $1"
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

xdotool key space
wait_geometry "0 0 1280 1024" "after Space"
xdotool key space
wait_geometry "320 272 640 480" "after Space again"

xdotool mousemove 600 500 click 3
still_running "a right click"
xdotool key alt+F4
still_running "a close request"
wait_geometry "320 272 640 480" "after the close request"
# Another program changes the window's state; the next frames put back the state Space chose.
# The window's structure events show that each change took hold before it was undone.
changed_from_outside() {  # what, the event that shows it took hold, the state to come back to
  local what=$1 sign=$2 expected=$3
  shift 3
  xev -id "$window" -event structure >"$work/xev.log" 2>&1 &
  local xev_pid=$!
  pids+=("$xev_pid")
  sleep 0.3
  timeout 5 "$@" || fail "$what: the command failed"
  local back=""
  for _ in $(seq 100); do
    sleep 0.05
    grep -q "$sign" "$work/xev.log" || continue
    xwininfo -id "$window" 2>/dev/null | grep -q IsViewable || continue
    [ "$(geometry)" = "$expected" ] && back=yes && break
  done
  kill "$xev_pid" 2>/dev/null
  grep -q "$sign" "$work/xev.log" || fail "$what: the change was never seen ($sign)"
  [ -n "$back" ] || fail "$what: not put back, the window is $(geometry)" \
    "$(xwininfo -id "$window" | grep 'Map State')"
  still_running "$what"
}
changed_from_outside "a maximise from outside" "width 1280, height 1024" "320 272 640 480" \
  wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
changed_from_outside "a minimise from outside" "UnmapNotify" "320 272 640 480" \
  xdotool windowminimize "$window"
xdotool key space
wait_geometry "0 0 1280 1024" "after Space"
changed_from_outside "a restore from outside" "width 640, height 480" "0 0 1280 1024" \
  wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
changed_from_outside "a minimise from outside while maximised" "UnmapNotify" "0 0 1280 1024" \
  xdotool windowminimize "$window"
xdotool windowactivate --sync "$window" 2>/dev/null
xdotool key space
wait_geometry "320 272 640 480" "after Space back to normal"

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

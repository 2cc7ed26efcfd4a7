#!/usr/bin/env bash
# The intro window's state under the window manager named by $2 (openbox, xfwm4 or metacity) on
# Xvfb. Space pressed as fast as a person can: pairs whose second press comes 0, 1, 2, 5 and 30
# frames after the first one's maximised size shows, each press held for two frames, and a pair of
# bare taps sent as fast as xdotool sends them; runs of 99 and 100 held presses back to back. Each
# press is seen, so the window ends, soon after the last press, maximised to the screen after an
# odd number of presses and 640x480 at the centre after an even one, and stays so. Then another
# program maximises, restores and minimises it: the next frames put back the state Space chose.
# Exits 77 (skipped) only when Xvfb is not installed.
set -u
intro=$1
export WINDOW_MANAGER=$2
command -v Xvfb >/dev/null || { echo "Xvfb not installed: skipped"; exit 77; }
for tool in "$WINDOW_MANAGER" xdotool xwininfo xprop xev wmctrl; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing"; exit 1; }
done

source "$(dirname "$0")/xvfb_session.sh"
fail() {
  echo "FAIL ($WINDOW_MANAGER): $*"
  [ -n "${wm_pid:-}" ] && window_manager_state
  exit 1
}

start_x_session
export SDL_AUDIODRIVER=dummy
"$intro" >"$session_dir/intro.log" 2>&1 &
intro_pid=$!
session_pids+=("$intro_pid")
window=$(wait_for_window "$intro_pid") || fail "no intro window appeared"
xdotool windowactivate --sync "$window" 2>/dev/null
sleep 0.3

normal="320 272 640 480"
maximised="0 0 1280 1024"
frame=0.0167  # seconds, at 60 Hz
slowest=0  # ms from a case's last press to its final geometry, the most seen
# The window has `expected` soon; with `stays`, still half a second later.
settles_at() {
  local expected=$1 what=$2 stays=${3:-}
  wait_for_geometry "$window" "$expected" || fail "$what: the window is" \
    "$(window_geometry "$window"), not $expected ($(xprop -id "$window" _NET_WM_STATE))"
  [ "$settle_ms" -gt "$slowest" ] && slowest=$settle_ms
  [ -z "$stays" ] && return 0
  sleep 0.5
  [ "$(window_geometry "$window")" = "$expected" ] ||
    fail "$what: the window left $expected for $(window_geometry "$window")"
}
# `count` presses one after another, each released 10 ms before the next: less than a frame,
# and more than the 2 ms within which a release and a press of one key are the system's repeat.
press_run() {
  local count=$1 chain=()
  for ((i = 0; i < count; i++)); do chain+=(keydown space sleep 0.034 keyup space sleep 0.01); done
  xdotool "${chain[@]}"
}

settles_at "$normal" "at start"
# press: held (two frames) or tap (down and up at once); gap: frames from the maximised size
# showing to the second press.
for pair in "tap 0" "held 0" "held 1" "held 2" "held 5" "held 30"; do
  set -- $pair
  press=press_space
  [ "$1" = tap ] && press="xdotool key space"
  $press
  settles_at "$maximised" "$pair: the first press"
  sleep "$(awk -v gap="$2" -v frame="$frame" 'BEGIN { print gap * frame }')"
  $press
  settles_at "$normal" "$pair: the second press" stays
done
press_run 99
settles_at "$maximised" "99 presses" stays
press_space
settles_at "$normal" "99 presses and one more" stays
press_run 100
settles_at "$normal" "100 presses" stays

# Another program changes the window's state; the next frames put back the state Space chose.
# The window's structure events show that each change took hold before it was undone.
changed_from_outside() {  # what, the event that shows it took hold, the state to come back to
  local what=$1 sign=$2 expected=$3
  shift 3
  xev -id "$window" -event structure >"$session_dir/xev.log" 2>&1 &
  local xev_pid=$!
  session_pids+=("$xev_pid")
  sleep 0.3
  timeout 5 "$@" || fail "$what: the command failed"
  for _ in $(seq 100); do
    grep -q "$sign" "$session_dir/xev.log" && break
    sleep 0.02
  done
  kill "$xev_pid" 2>/dev/null
  grep -q "$sign" "$session_dir/xev.log" || fail "$what: the change was never seen ($sign)"
  settles_at "$expected" "$what" stays
  xwininfo -id "$window" | grep -q IsViewable || fail "$what: the window is not shown"
  # Focus back for the next press: the intro, like any window, does not take it.
  xdotool windowfocus --sync "$window" 2>/dev/null
}
changed_from_outside "a maximise from outside" "width 1280, height 1024" "$normal" \
  wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
changed_from_outside "a minimise from outside" "UnmapNotify" "$normal" \
  xdotool windowminimize "$window"
press_space
settles_at "$maximised" "Space after the changes from outside"
changed_from_outside "a restore from outside" "width 640, height 480" "$maximised" \
  wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
changed_from_outside "a minimise from outside while maximised" "UnmapNotify" "$maximised" \
  xdotool windowminimize "$window"
press_space
settles_at "$normal" "Space back to normal" stays
kill -0 "$intro_pid" 2>/dev/null || fail "the intro ended"
echo "window state under $WINDOW_MANAGER: ok (the slowest case settled $slowest ms after its last press or change)"

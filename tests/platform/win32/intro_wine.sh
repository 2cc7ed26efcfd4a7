#!/usr/bin/env bash
# intro.exe under Wine in a real window (Xvfb 1280x1024 with openbox), with no sound server at
# all (so it also shows that the intro runs on silently without a sound device): the window's
# 640x480 area at the screen's centre shows exactly one of intro_capture's frames; after Space the
# whole screen is such a frame stretched (nearest sample), and Space again puts the window back;
# pairs of fast presses each end in the state they ask for; Escape held ends it with exit code 0,
# and so does the left button.
# Usage: intro_wine.sh INTRO_CAPTURE WINDOWS_BUILD PREFIX_NOTE
set -u
capture=$1 win=$2
source "$(dirname "$0")/wine_session.sh"
start_intro_check "$win" "$3"
started=$SECONDS

# No sound server: PulseAudio unreachable, ALSA without a configuration.
export PULSE_SERVER=unix:$work/no-such-server ALSA_CONFIG_PATH=$work/no-such-config

# The first 8 s of frames, as signatures of their pixels.
frames=480
timeout 300 "$capture" --frames 1:$frames --dir "$work/frames" >/dev/null ||
  fail "intro_capture could not write the frames"
identify -format '%# %f\n' "$work"/frames/*.png >"$work/signatures"
echo "intro_capture's $frames frames in $((SECONDS - started)) s"
start_x_session

start_intro() {
  wine "$win/intro.exe" >"$work/intro.log" 2>&1 &  # $!: the Windows process itself
  intro_pid=$!
  session_pids+=("$intro_pid")
  window=$(wait_for_window "$intro_pid") || fail "no intro window: $(tail -n 3 "$work/intro.log")"
}
# Frame number shown by the screenshot's region $1 (WxH+X+Y), or nothing; $2: a size to sample
# the region back down from (the stretched screen).
frame_shown() {
  import -window root "$work/shot.png" 2>/dev/null || return
  local sig
  if [ -n "${2:-}" ]; then
    sig=$(convert "$work/shot.png" -crop "$1" +repage -sample 640x480\! png:- | identify -format '%#' -)
  else
    sig=$(convert "$work/shot.png" -crop "$1" +repage png:- | identify -format '%#' -)
  fi
  awk -v s="$sig" '$1 == s { sub(/frame_0*/, "", $2); sub(/\.png/, "", $2); print $2; exit }' \
    "$work/signatures"
}
# Polls (10 s at most) until the region shows a captured frame; prints its number.
wait_for_frame() {
  local n
  for _ in $(seq 40); do
    n=$(frame_shown "$@")
    [ -n "$n" ] && { echo "$n"; return 0; }
    sleep 0.05
  done
  return 1
}
hold() {  # a key or button held for 100 ms: a bare tap can fall between two polls
  xdotool "$1down" "$2"
  sleep 0.1
  xdotool "$1up" "$2"
}
ends_with_zero() {
  wait_for_exit "$intro_pid" 10
  [ "$exit_code" = 0 ] || fail "$1: the intro ended with '$exit_code', not 0"
}

start_intro
xdotool windowactivate --sync "$window" 2>/dev/null
n=$(wait_for_frame 640x480+320+272) || fail "the window's area never showed a captured frame"
echo "the window showed frame $n exactly"

hold key space
n=$(wait_for_frame 1280x1024+0+0 sample) || fail "after Space the screen never showed a frame"
# Every pixel of the screen is the frame's pixel it stretches.
convert "$work/frames/$(printf 'frame_%05d.png' "$n")" -sample 1280x1024\! "$work/stretched.png"
different=$(compare -metric AE "$work/shot.png" "$work/stretched.png" null: 2>&1)
[ "$different" = 0 ] || fail "after Space: $different pixels differ from frame $n stretched"
echo "after Space the screen showed frame $n stretched, nearest sample"

hold key space
n=$(wait_for_frame 640x480+320+272) || fail "after Space again the window showed no frame"
echo "after Space again the window showed frame $n at its place"

# Space pairs as fast as a person presses them, each press held for two frames: the second press
# 0, 1, 2, 5 and 30 frames after the maximised size shows. Each pair ends at 640x480 at its place.
# Each press waits for Wine's pointer clip to follow the window's last change (wait_for_wine_clip).
normal="320 272 640 480" maximised="0 0 1280 1024"
for gap in 0 1 2 5 30; do
  wait_for_wine_clip "$normal" || fail "pair $gap frames apart: Wine's clip never followed"
  press_space
  wait_for_geometry "$window" "$maximised" ||
    fail "pair $gap frames apart: the first press left the window at $(window_geometry "$window")"
  wait_for_wine_clip "$maximised" || fail "pair $gap frames apart: Wine's clip never followed"
  sleep "$(awk -v gap="$gap" 'BEGIN { print gap / 60 }')"
  press_space
  wait_for_geometry "$window" "$normal" ||
    fail "pair $gap frames apart: the second press left the window at $(window_geometry "$window")"
  sleep 0.5
  [ "$(window_geometry "$window")" = "$normal" ] ||
    fail "pair $gap frames apart: the window left its place for $(window_geometry "$window")"
done
echo "Space pairs 0 to 30 frames apart each ended at the window's place"

hold key Escape
ends_with_zero "Escape held"
end_wineserver

start_intro
xdotool windowactivate --sync "$window" 2>/dev/null
wait_for_frame 640x480+320+272 >/dev/null || fail "the second start showed no frame"
xdotool mousemove 600 500
hold mouse 1
ends_with_zero "the left button"
echo "intro.exe under Wine: $((SECONDS - started)) s"

#!/usr/bin/env bash
# What happens to the intro's window must not stop it: for each fault below a fresh intro runs
# under Xvfb with openbox, the fault is applied, the intro must still be presenting (two window
# shots half a second apart differ) and must end with exit code 0 on Escape. The faults:
# minimise and restore, the focus moved to another window and back, 100 fast Space presses, a
# close request (Alt+F4 under openbox), and the mouse leaving the window and coming back.
# Usage: window_faults_e2e.sh INTRO [FAULT ...]
set -euo pipefail
intro=$1
shift
faults=("$@")
[ ${#faults[@]} -gt 0 ] || faults=(minimise focus space close mouse)
source "$(dirname "$0")/xvfb_session.sh"
start_x_session
export SDL_AUDIODRIVER=dummy  # sound plays (and is consumed in real time) but is not heard

failures=0
fail() { echo "FAIL [$fault]: $* ($(window_manager_state))"; failures=$((failures + 1)); }

# Two shots of window `id` half a second apart must differ: the tunnel moves every frame.
presenting() {
  local id=$1 a=$session_dir/a.png b=$session_dir/b.png
  import -window "$id" "$a" 2>/dev/null || return 1
  sleep 0.5
  import -window "$id" "$b" 2>/dev/null || return 1
  local differ
  differ=$(compare -metric AE "$a" "$b" null: 2>&1 || true)
  [ "${differ%% *}" != 0 ]
}

apply_fault() {
  local id=$1
  case $fault in
    minimise)
      xdotool windowminimize --sync "$id"
      sleep 1
      xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowmap --sync "$id"
      ;;
    focus)
      xmessage -name fault_other -geometry +10+10 "another window" &
      local other_pid=$!
      session_pids+=("$other_pid")
      local other
      other=$(xdotool search --sync --onlyvisible --classname fault_other | head -n 1)
      xdotool windowactivate --sync "$other"
      sleep 1
      xdotool windowactivate --sync "$id"
      kill "$other_pid"
      ;;
    space)
      xdotool windowactivate --sync "$id"
      xdotool key --delay 10 --repeat 100 space
      ;;
    close)
      xdotool windowactivate --sync "$id"
      xdotool key alt+F4
      sleep 1
      ;;
    mouse)
      local x y
      eval "$(xdotool getwindowgeometry --shell "$id")"
      x=$((X + 100)) y=$((Y + 100))
      xdotool mousemove "$x" "$y"; sleep 0.3
      xdotool mousemove 2 2; sleep 0.5            # outside the centred window
      xdotool mousemove "$x" "$y"; sleep 0.3
      xdotool mousemove 1270 1010; sleep 0.3
      xdotool mousemove "$((x + 50))" "$((y + 50))"
      ;;
    *) echo "unknown fault $fault"; exit 2 ;;
  esac
}

for fault in "${faults[@]}"; do
  failures_before=$failures
  started=$SECONDS
  "$intro" &
  pid=$!
  session_pids+=("$pid")
  if ! id=$(wait_for_window "$pid"); then fail "no window"; continue; fi
  sleep 1
  presenting "$id" || fail "not presenting before the fault"
  apply_fault "$id"
  if ! kill -0 "$pid" 2>/dev/null; then
    wait_for_exit "$pid" 1
    fail "the intro ended (exit $exit_code)"
    continue
  fi
  # The window may have been replaced or unmapped; look it up again.
  id=$(wait_for_window "$pid") || { fail "no visible window after the fault"; }
  [ -n "$id" ] && { presenting "$id" || fail "not presenting after the fault"; }
  press_escape
  wait_for_exit "$pid" 10
  code=$exit_code
  [ "$code" = 0 ] || fail "exit after Escape: $code (expected 0)"
  [ "$failures" = "$failures_before" ] && echo "ok [$fault] ($((SECONDS - started)) s)"
  [ "$code" = hung ] && kill "$pid" 2>/dev/null
done
[ "$failures" = 0 ]

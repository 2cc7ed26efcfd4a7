# Shared by the end-to-end scripts (sourced, not run): a private X server with a window manager,
# processes that keep the cores busy, and a clean-up that ends exactly what was started (by PID).
# Needs: Xvfb, openbox, xdotool, x11-utils; xfwm4 or metacity when a check asks for them.

session_pids=()
session_dir=$(mktemp -d)

session_cleanup() {
  local pid
  for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${session_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$session_dir"
}
trap session_cleanup EXIT

# Starts Xvfb on a display number it picks itself and writes to a descriptor once it accepts
# clients, then the window manager WINDOW_MANAGER (openbox, xfwm4 or metacity; openbox when unset)
# on it; exports DISPLAY. Returns once the window manager answers. A start that fails is tried once
# more, and the log says that it was needed and why.
start_x_session() {
  local attempt
  for attempt in 1 2; do
    start_x_server && start_window_manager && return 0
    [ "$attempt" = 1 ] && echo "xvfb_session: retrying the X session's start: $session_failure"
  done
  echo "$session_failure"
  exit 1
}

start_x_server() {
  local fifo=$session_dir/displayfd number
  rm -f "$fifo"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>"$session_dir/xvfb.log" &
  xvfb_pid=$!
  session_pids+=($xvfb_pid)
  if ! read -r -t 20 number <"$fifo"; then
    session_failure="Xvfb did not start: $(tail -n 3 "$session_dir/xvfb.log" | tr '\n' ' ')"
    kill "$xvfb_pid" 2>/dev/null
    return 1
  fi
  export DISPLAY=":$number"
}

start_window_manager() {
  local log=$session_dir/window_manager.log
  case ${WINDOW_MANAGER:-openbox} in
    openbox) openbox --sm-disable >"$log" 2>&1 & ;;
    xfwm4) xfwm4 --compositor=off --sm-client-disable >"$log" 2>&1 & ;;
    metacity) metacity --sm-disable >"$log" 2>&1 & ;;
    *) session_failure="no such window manager: $WINDOW_MANAGER"; return 1 ;;
  esac
  wm_pid=$!
  session_pids+=($wm_pid)
  wait_for_window_manager
}

# Waits (20 s at most: the machine may be loaded) until the window manager answers: the root's
# _NET_SUPPORTING_WM_CHECK names a window of the manager's that names itself back, so that a
# window mapped next is managed by it.
wait_for_window_manager() {
  local check answer
  for _ in $(seq 200); do
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ {print $NF}' ||
      true)
    answer=$([ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null || true)
    [ -n "$check" ] && [[ $answer == *"$check"* ]] && return 0
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
  done
  session_failure="the window manager did not answer: $(window_manager_state)"
  kill "$wm_pid" "$xvfb_pid" 2>/dev/null
  return 1
}

# One line for failure reports: whether the window manager still runs, and the end of its log.
window_manager_state() {
  local alive=ended
  kill -0 "$wm_pid" 2>/dev/null && alive=running
  echo "${WINDOW_MANAGER:-openbox} $alive; log:" \
    "$(tail -n 5 "$session_dir/window_manager.log" 2>/dev/null | tr '\n' ' ')"
}

# Starts `count` processes that spin until they are killed.
start_busy_processes() {
  local i
  for ((i = 0; i < $1; i++)); do
    bash -c 'while :; do :; done' &
    session_pids+=($!)
  done
}

# Prints the id of the first visible window of process `pid` once it has been mapped (30 s at most:
# the machine may be loaded).
wait_for_window() {
  local pid=$1 id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "no window from pid $pid, which has $(kill -0 "$pid" 2>/dev/null || echo ended)" \
       "$(kill -0 "$pid" 2>/dev/null && echo "shown none in 30 s")" >&2
  return 1
}

# Waits up to `seconds` for `pid` (a child of this shell) to end; sets exit_code to its exit code
# or "hung". Called directly, never inside $(...): a subshell cannot wait for this shell's
# children and would report an exit code it never saw.
wait_for_exit() {
  local pid=$1 seconds=$2
  exit_code=hung
  for _ in $(seq $((seconds * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      exit_code=0
      wait "$pid" || exit_code=$?
      return 0
    fi
    sleep 0.1
  done
}

# x y width height of window $1, as the X server has it.
window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# Waits (three seconds at most: the machine may be loaded) until window $1 has geometry $2; sets
# settle_ms to how long that took. Non-zero when it never came.
wait_for_geometry() {
  local started
  started=$(date +%s%N)
  for _ in $(seq 300); do
    [ "$(window_geometry "$1")" = "$2" ] && break
    sleep 0.01
  done
  settle_ms=$((($(date +%s%N) - started) / 1000000))
  [ "$(window_geometry "$1")" = "$2" ]
}

# Space pressed as a person presses it: held for two frames (at 60 Hz), so that the frame loop's
# polling sees it however the frames fall.
press_space() {
  xdotool keydown space sleep 0.034 keyup space
}

# Escape held as a person holds it (a bare tap can fall between two polls of the key map while
# the window has no focus).
press_escape() {
  xdotool keydown Escape
  sleep 0.3
  xdotool keyup Escape
}

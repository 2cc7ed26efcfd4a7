# Shared by the end-to-end scripts (sourced, not run): a private X server with a window manager,
# processes that keep the cores busy, and a clean-up that ends exactly what was started (by PID).
# Needs: Xvfb, openbox, xdotool, x11-utils.

session_pids=()
session_dir=$(mktemp -d)

session_cleanup() {
  local pid
  for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${session_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$session_dir"
}
trap session_cleanup EXIT

# Starts Xvfb on a free display (it picks the number itself) and openbox on it; exports DISPLAY.
start_x_session() {
  local fifo=$session_dir/displayfd
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>"$session_dir/xvfb.log" &
  session_pids+=($!)
  local number
  read -r -t 20 number <"$fifo" || { echo "Xvfb did not start"; cat "$session_dir/xvfb.log"; exit 1; }
  export DISPLAY=":$number"
  openbox --sm-disable >"$session_dir/openbox.log" 2>&1 &
  wm_pid=$!
  session_pids+=($wm_pid)
  wait_for_window_manager
}

# Waits (20 s at most: the machine may be loaded) until the window manager has announced the
# EWMH features the checks rely on, so that a window mapped next is managed by it.
wait_for_window_manager() {
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW && return 0
    sleep 0.1
  done
  echo "the window manager did not start: $(window_manager_state)"
  exit 1
}

# One line for failure reports: whether openbox still runs, and the end of its log.
window_manager_state() {
  local alive=ended
  kill -0 "$wm_pid" 2>/dev/null && alive=running
  echo "openbox $alive; log: $(tail -n 5 "$session_dir/openbox.log" 2>/dev/null | tr '\n' ' ')"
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

# Waits up to `seconds` for `pid` (a child of this shell) to end; prints its exit code or "hung".
wait_for_exit() {
  local pid=$1 seconds=$2
  for _ in $(seq $((seconds * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      local code=0
      wait "$pid" || code=$?
      echo "$code"
      return 0
    fi
    sleep 0.1
  done
  echo hung
}

# Escape held as a person holds it (a bare tap can fall between two polls of the key map while
# the window has no focus).
press_escape() {
  xdotool keydown Escape
  sleep 0.3
  xdotool keyup Escape
}

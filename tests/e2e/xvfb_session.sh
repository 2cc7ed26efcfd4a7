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
  openbox --sm-disable >/dev/null 2>&1 &
  session_pids+=($!)
  for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
    sleep 0.1; done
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

# Shared by the checks that record what a program plays (sourced, not run): a private PulseAudio
# with one null sink whose monitor parec records. Needs: pulseaudio, pulseaudio-utils.

# Starts a private PulseAudio in folder $1 with one null sink, 44.1 kHz 16-bit stereo, and exports
# PULSE_SERVER; its PID goes into pulse_pid (and session_pids when sourced with xvfb_session.sh).
start_pulseaudio() {
  local dir=$1
  mkdir -p "$dir/runtime"
  cat >"$dir/pulse.pa" <<PA
load-module module-native-protocol-unix socket=$dir/native auth-anonymous=1
load-module module-null-sink sink_name=record rate=44100 format=s16le channels=2
set-default-sink record
PA
  XDG_RUNTIME_DIR=$dir/runtime HOME=$dir timeout 600 pulseaudio -n -F "$dir/pulse.pa" \
    --daemonize=no --exit-idle-time=-1 --disable-shm=yes >"$dir/pulse.log" 2>&1 &
  pulse_pid=$!
  [ -n "${session_pids+x}" ] && session_pids+=("$pulse_pid")
  export PULSE_SERVER=unix:$dir/native
  for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && return 0
    kill -0 "$pulse_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "FAIL: PulseAudio did not start: $(tail -n 3 "$dir/pulse.log" | tr '\n' ' ')"
  exit 1
}

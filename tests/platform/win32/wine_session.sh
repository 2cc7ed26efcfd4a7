# Shared by the checks under Wine (sourced, not run). The Windows prefix is made once per ctest run
# by wine_prefix.sh (a fixture) in a temporary folder whose path it writes to PREFIX_NOTE; each
# check uses it through use_wine_prefix, which also makes sure no wineserver of it outlives the
# check. A private PulseAudio with a null sink records what Wine plays. Everything has a time limit.
# Needs: wine, wine64, pulseaudio, pulseaudio-utils (and xvfb_session.sh's tools for windows).

export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# Exports WINEPREFIX from the fixture's note ($1); exit 77 (skipped) when there is none.
use_wine_prefix() {
  local note=$1
  [ -s "$note" ] && [ -d "$(cat "$note")" ] || { echo "no Wine prefix was made: skipped"; exit 77; }
  WINEPREFIX=$(cat "$note")
  export WINEPREFIX
}

# Ends this prefix's wineserver (waiting for it, 10 s at most) once the Windows programs ended.
end_wineserver() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  timeout 10 wineserver -w 2>/dev/null || timeout 5 wineserver -k 2>/dev/null || true
}

# Unix path -> the same file as Windows programs under Wine name it (drive Z: is /).
windows_path() { echo "Z:${1//\//\\}"; }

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

# For a check of intro.exe in a window: skipped (77) without intro.exe in the Windows build $1;
# the prefix from the fixture's note $2; a private X session's folder as `work`, the session and
# the prefix's wineserver ended at exit; fail() ends the check with its reason.
start_intro_check() {
  [ -f "$1/intro.exe" ] || { echo "no Windows build in $1 (scripts/build_windows.sh): skipped"; exit 77; }
  use_wine_prefix "$2"
  source "$(dirname "${BASH_SOURCE[0]}")/../../e2e/xvfb_session.sh"
  work=$session_dir
  trap 'end_wineserver; session_cleanup' EXIT
  fail() {
    echo "FAIL: $*"
    exit 1
  }
}

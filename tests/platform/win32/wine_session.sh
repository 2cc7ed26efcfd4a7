# Shared by the checks under Wine (sourced, not run). The Windows prefix is made once per ctest run
# by wine_prefix.sh (a fixture) in a temporary folder whose path it writes to PREFIX_NOTE; each
# check uses it through use_wine_prefix, which also makes sure no wineserver of it outlives the
# check. A private PulseAudio with a null sink records what Wine plays. Everything has a time limit.
# Needs: wine, wine64, pulseaudio, pulseaudio-utils (and xvfb_session.sh's tools for windows).

export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine reads Unix file names and arguments in the locale's character set: UTF-8, as the checks
# name their files (in the C locale a name such as "Zürich ♪" would not reach the program whole).
export LC_ALL=C.UTF-8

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

# start_pulseaudio: a private PulseAudio with a null sink to record from.
source "$(dirname "${BASH_SOURCE[0]}")/../../e2e/pulse_session.sh"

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

# Waits (three seconds at most) until Wine's pointer clip has followed a window of geometry $1
# ("x y width height"): Wine keeps a clipped pointer inside a screen-wide window of its own, the
# only mapped input-only window on the root, moved to each new clip. A key pressed while Wine is
# still making a new clip can be lost inside Wine before it reaches the program.
wait_for_wine_clip() {
  local clip="" w
  for _ in $(seq 300); do
    for w in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
      xwininfo -id "$w" | grep -q 'Class: InputOnly' && xwininfo -id "$w" | grep -q IsViewable &&
        clip=$w && break
    done
    [ -n "$clip" ] && [ "$(window_geometry "$clip")" = "$1" ] && return 0
    sleep 0.01
  done
  return 1
}

#!/usr/bin/env bash
# intro.exe's sound under Wine, recorded from a private PulseAudio's null sink (Wine plays to it
# by itself): silence (the recording starts before the intro, then the 400 ms lead-in), then
# exactly Linux fcplay's --wav render of the song for at least 12 s; gaps that a loaded machine's
# sound server makes are reported and allowed, an altered sample never (sound_match).
# Usage: sound_wine.sh SOUND_MATCH LINUX_FCPLAY SONG WINDOWS_BUILD PREFIX_NOTE
set -u
match=$1 fcplay=$2 song=$3 win=$4
seconds=12
source "$(dirname "$0")/wine_session.sh"
[ -f "$win/intro.exe" ] || { echo "no Windows build in $win (scripts/build_windows.sh): skipped"; exit 77; }
use_wine_prefix "$5"
source "$(dirname "$0")/../e2e/xvfb_session.sh"
work=$session_dir
trap 'end_wineserver; session_cleanup' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

start_x_session
start_pulseaudio "$work/pulse"
timeout 120 parec -d record.monitor --latency-msec=10 --raw --format=s16le --rate=44100 \
  --channels=2 >"$work/recording.raw" 2>"$work/parec.log" &
session_pids+=($!)
for _ in $(seq 100); do [ -s "$work/recording.raw" ] && break; sleep 0.1; done
[ -s "$work/recording.raw" ] || fail "parec records nothing: $(cat "$work/parec.log")"

PULSE_LATENCY_MSEC=60 wine "$win/intro.exe" >"$work/intro.log" 2>&1 &  # the Windows process
intro_pid=$!
session_pids+=("$intro_pid")
wait_for_window "$intro_pid" >/dev/null || fail "no intro window: $(tail -n 3 "$work/intro.log")"
sleep $((seconds + 3))
kill -0 "$intro_pid" 2>/dev/null || fail "the intro ended by itself"
press_escape
wait_for_exit "$intro_pid" 10
[ "$exit_code" = 0 ] || fail "Escape ended the intro with '$exit_code', not 0"

"$fcplay" --wav - --seconds $((seconds + 5)) "$song" | tail -c +45 >"$work/render.raw"
echo "recorded $(($(stat -c %s "$work/recording.raw") / 176400)) s"
"$match" "$work/recording.raw" "$work/render.raw" "$seconds" || exit 1

# fcplay.exe's live playback, through the same output and DirectSound: 4 s, then exit code 0.
timeout 60 parec -d record.monitor --latency-msec=10 --raw --format=s16le --rate=44100 \
  --channels=2 >"$work/fcplay.raw" 2>"$work/parec.log" &
parec_pid=$!
session_pids+=("$parec_pid")
for _ in $(seq 100); do [ -s "$work/fcplay.raw" ] && break; sleep 0.1; done
PULSE_LATENCY_MSEC=60 timeout 60 wine "$win/fcplay.exe" --seconds 4 "$(windows_path "$song")" \
  </dev/null >/dev/null 2>"$work/fcplay.log"
code=$?
sleep 0.5
kill "$parec_pid" 2>/dev/null
[ "$code" = 0 ] || fail "fcplay.exe --seconds 4 ended with $code: $(grep -v ^ALSA "$work/fcplay.log")"
echo "fcplay.exe, live:"
"$match" "$work/fcplay.raw" "$work/render.raw" 3

#!/usr/bin/env bash
# intro.exe's sound under Wine, recorded from a private PulseAudio's null sink (Wine plays to it
# by itself): silence (the recording starts before the intro, then the 400 ms lead-in), then
# exactly Linux fcplay's --wav render of the song for at least 12 s; gaps that a loaded machine's
# sound server makes are reported and allowed, an altered sample never (sound_match). Then
# fcplay.exe's live playback the same way, and its watch mode (on a source in a folder named in
# Greek and Japanese): two saves of the same size within one second of each other are each noticed
# and rebuilt.
# Usage: sound_wine.sh SOUND_MATCH LINUX_FCPLAY SONG WINDOWS_BUILD PREFIX_NOTE SONG_SOURCE_DIR
set -u
match=$1 fcplay=$2 song=$3 win=$4
seconds=12
source "$(dirname "$0")/wine_session.sh"
start_intro_check "$win" "$5"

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

# fcplay.exe --watch: the second save lands 0.5 s after the first within the same second (its
# time set so), with the same size; it must still be rebuilt. Each save is one rename of a file
# already holding its text and time, so that nothing between is seen.
# The source lies in a folder whose name is outside the ANSI code page: its stamps are read there.
source_dir="$work/Ελληνικά 日本語 ♪"
mkdir -p "$source_dir"
cp "$6"/*.fcs "$source_dir/"
patterns=$source_dir/patterns.fcs
save() {  # $1: sed expression, $2: the file's time
  sed "$1" "$patterns" >"$patterns.new"
  touch -d "$2" "$patterns.new"
  mv "$patterns.new" "$patterns"
}
PULSE_LATENCY_MSEC=60 timeout 60 wine "$win/fcplay.exe" --watch --seconds 6 \
  "$(windows_path "$source_dir/song.fcs")" </dev/null >/dev/null 2>"$work/watch.log" &
watch_pid=$!
session_pids+=("$watch_pid")
sleep 2.5
second=$(date +%s)
save 's/A-1:bass . A-1 . A-2/A-1:bass . A-2 . A-2/' "@$second.1"
sleep 1.2
save 's/A-1:bass . A-2 . A-2/A-1:bass . A-1 . A-2/' "@$second.6"
wait "$watch_pid"
code=$?
rebuilds=$(tr '\r' '\n' <"$work/watch.log" | grep -c "song.fcs: rebuilt, heard ")
[ "$code" = 0 ] || fail "fcplay.exe --watch ended with $code: $(grep -v ^ALSA "$work/watch.log" | tail -n 2)"
[ "$rebuilds" = 2 ] || fail "fcplay.exe --watch rebuilt $rebuilds times after two saves, not 2"
echo "fcplay.exe --watch: both saves within one second rebuilt"

#!/usr/bin/env bash
# The intro's sound, exactly: runs the intro in a real window under Xvfb with SDL's disk audio
# driver for SECONDS (default 22) while two other processes keep both cores busy, ends it with
# Escape, and checks the captured bytes: 70,560 bytes of silence (the ring's two halves rendered
# before playing starts), then byte for byte what fcplay renders offline from the embedded song.
# A refill that came too late would leave stale bytes in the ring and show up as a mismatch.
# SDL writes silence of its own while the device is still paused, between opening it and the
# start of play: whole device buffers of 4,096 bytes (1,024 samples) before the ring's first
# byte, which are accepted (and reported) ahead of the 70,560.
# Usage: sound_e2e.sh INTRO FCPLAY SONG [SECONDS]
set -euo pipefail
intro=$1 fcplay=$2 song=$3 seconds=${4:-22}
source "$(dirname "$0")/xvfb_session.sh"

lead_in=70560               # bytes of silence before the song
bytes_per_second=176400     # 44,100 Hz, 16-bit stereo
start_x_session
start_busy_processes 2

capture=$session_dir/sound.raw
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$capture "$intro" &
intro_pid=$!
session_pids+=("$intro_pid")
wait_for_window "$intro_pid" >/dev/null || { echo "FAIL: the intro shows no window"; exit 1; }
sleep "$seconds"
kill -0 "$intro_pid" 2>/dev/null || { echo "FAIL: the intro ended before Escape"; exit 1; }
press_escape
wait_for_exit "$intro_pid" 10
code=$exit_code
[ "$code" = 0 ] || { echo "FAIL: the intro's exit after Escape: $code (expected 0)"; exit 1; }

size=$(stat -c %s "$capture")
echo "captured $size bytes ($(awk "BEGIN{printf \"%.2f\", $size / $bytes_per_second}") s)"
min=$((lead_in + 20 * bytes_per_second))
[ "$size" -ge "$min" ] || { echo "FAIL: under 20 s of sound after the lead-in captured"; exit 1; }

device_buffer=4096
if ! cmp -s -n "$lead_in" "$capture" /dev/zero; then
  echo "FAIL: the first $lead_in bytes are not silence"; exit 1
fi
render_seconds=$(((size - lead_in) / bytes_per_second + 2))
"$fcplay" --wav "$session_dir/song.wav" --seconds "$render_seconds" "$song" >/dev/null
# The song follows the lead-in after as many paused buffers as make it match, if any do.
for paused_buffers in 0 1 2 3 4 5 6 7 8; do
  silence=$((lead_in + paused_buffers * device_buffer))
  cmp -s -n "$silence" "$capture" /dev/zero || break
  song_bytes=$((size - silence))
  if cmp -s -n "$song_bytes" <(tail -c +$((silence + 1)) "$capture") \
       <(tail -c +45 "$session_dir/song.wav"); then
    echo "PASS: $paused_buffers paused buffers and $lead_in bytes of silence, then" \
         "$song_bytes bytes of song identical to fcplay --wav"
    exit 0
  fi
done
echo "FAIL: the captured sound differs from fcplay's rendering of the song:"
cmp -n "$((size - lead_in))" <(tail -c +$((lead_in + 1)) "$capture") \
  <(tail -c +45 "$session_dir/song.wav") | head -n 3 || true
exit 1

#!/usr/bin/env bash
# Soak run of the intro (not part of CI): plays it in a real window under Xvfb with openbox for a
# given time, its sound going through SDL's disk driver into a file, then ends it with Escape and
# reports the frames presented per second, the late refills (from the intro's INTRO_STATS file),
# the resident memory at the start (after a 10 s warm-up), each minute and at the end, and whether
# the whole captured sound equals fcplay's offline render of the song. Fails on any late refill,
# resident memory grown by more than 512 KiB, a wrong exit code or a sound mismatch.
# Usage: scripts/soak.sh [minutes, default 10] [busy processes, default 0] [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10} busy=${2:-0} build=${3:-build}
intro=$build/intro/intro fcplay=$build/tools/fcplay/fcplay song=assets/song.fc14
[ -x "$intro" ] && [ -x "$fcplay" ] || { echo "build $intro and $fcplay first"; exit 2; }
source tests/e2e/xvfb_session.sh
start_x_session
start_busy_processes "$busy"

rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
capture=$session_dir/sound.raw stats=$session_dir/stats.txt
INTRO_STATS=$stats SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$capture "$intro" &
pid=$!
session_pids+=("$pid")
wait_for_window "$pid" >/dev/null || { echo "FAIL: no window"; exit 1; }
echo "soak: $minutes min, $busy busy processes, $intro (pid $pid)"
sleep 10
rss_start=$(rss_kib "$pid")
echo "resident memory after 10 s: $rss_start KiB"
for ((m = 1; m <= minutes; m++)); do
  sleep $((m == minutes ? 50 : 60))
  kill -0 "$pid" 2>/dev/null || { echo "FAIL: the intro ended by itself"; exit 1; }
  echo "minute $m: resident memory $(rss_kib "$pid") KiB"
done
rss_end=$(rss_kib "$pid")
press_escape
wait_for_exit "$pid" 10
code=$exit_code

status=0
echo "exit code: $code"
[ "$code" = 0 ] || status=1
cat "$stats"
late=$(awk '/^late_refills/ {print $2}' "$stats")
[ "$late" = 0 ] || { echo "FAIL: late refills"; status=1; }
growth=$((rss_end - rss_start))
echo "resident memory: start $rss_start KiB, end $rss_end KiB, growth $growth KiB"
[ "$growth" -le 512 ] || { echo "FAIL: memory grew"; status=1; }

# The sound: the lead-in silence (with any paused device buffers), then the song exactly.
size=$(stat -c %s "$capture")
"$fcplay" --wav "$session_dir/song.wav" --seconds $((size / 176400 + 2)) "$song" >/dev/null
sound=mismatch
for paused in 0 1 2 3 4 5 6 7 8; do
  silence=$((70560 + paused * 4096))
  cmp -s -n "$silence" "$capture" /dev/zero || break
  if cmp -s -n $((size - silence)) <(tail -c +$((silence + 1)) "$capture") \
       <(tail -c +45 "$session_dir/song.wav"); then sound="identical to fcplay --wav"; break; fi
done
echo "sound: $size bytes ($((size / 176400)) s), $sound"
[ "$sound" != mismatch ] || status=1
[ "$status" = 0 ] && echo "soak passed" || echo "soak FAILED"
exit $status

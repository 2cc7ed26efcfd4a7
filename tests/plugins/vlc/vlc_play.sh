#!/usr/bin/env bash
# The VLC module as people use it: cvlc with its file audio output plays a short module, loaded
# from a copy of the build tree's plugin, and writes byte for byte what `fcplay --wav` renders
# (VLC passes 16-bit samples at 44,100 Hz through untouched); --start-time lands on the frame the
# library's seek does; the module's options (stereo, interpolation) give fcplay's sound with the
# same settings, and fc14-loop plays on past the end of the pass; a refused module from the fuzz
# corpus, and a file far larger than any module that begins with one (refused unread), give the
# loader's line in VLC's messages and VLC ends as for any file it cannot play.
# VLC plays in real time, so the runs go at once: about 15 s in all.
# Usage: vlc_play.sh FCPLAY FCBUILD PLUGIN LIBFC14 SONG_SOURCE HOSTILE_MODULE
set -euo pipefail
fcplay=$1 fcbuild=$2 plugin=$3 library=$4 source=$5 hostile=$6
source "$(dirname "$0")/../player_runs.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Everything VLC reads or writes is where nobody may (see vlc_to_wav).
chmod 755 "$work"
mkdir -m 755 "$work/plugins" && mkdir -m 777 "$work/play"
cp "$plugin" "$work/plugins/" && cp -L "$library" "$work/plugins/libfc14.so.1"
export VLC_PLUGIN_PATH=$work/plugins LD_LIBRARY_PATH=$work/plugins
song=$work/play/song.fc14
"$fcbuild" "$source" -o "$song" >/dev/null
cp "$hostile" "$work/play/hostile.fc14"
cp "$song" "$work/play/large.fc14" && truncate -s 100M "$work/play/large.fc14"  # sparse
chmod 644 "$song" "$work/play/hostile.fc14" "$work/play/large.fc14"

"$fcplay" --wav "$work/whole.wav" "$song" && pcm "$work/whole.raw" "$work/whole.wav"
"$fcplay" --wav "$work/more.wav" --seconds 14 "$song" && pcm "$work/more.raw" "$work/more.wav"
"$fcplay" --wav "$work/options.wav" --stereo 40 --interpolation smooth "$song" &&
  pcm "$work/options.raw" "$work/options.wav"

# name: VLC's options. Each run's exit code is kept in its own file.
runs=(
  "whole:"
  "seek:--start-time=4.25"
  "options:--fc14-stereo=40 --fc14-interpolation=smooth --stop-time=2"
  "loop:--fc14-loop --stop-time=13"
  "hostile:"
  "large:"
)
for run in "${runs[@]}"; do
  name=${run%%:*} options=${run#*:}
  input=$song
  case $name in hostile | large) input=$work/play/$name.fc14 ;; esac
  # shellcheck disable=SC2086
  (code=0; vlc_to_wav "$work/play/$name.wav" $options "$input" || code=$?; echo "$code" >"$work/$name.code") &
done
wait
for run in "${runs[@]}"; do
  name=${run%%:*}
  [ "$(cat "$work/$name.code")" = 0 ] ||
    fail "cvlc ($name) ended with $(cat "$work/$name.code"): $(tail -5 "$work/play/$name.wav.log")"
done

pcm "$work/whole.vlc" "$work/play/whole.wav"
cmp "$work/whole.vlc" "$work/whole.raw" || fail "VLC's sound differs from fcplay's"
echo "whole: $(stat -c %s "$work/whole.vlc") bytes, as fcplay renders them"

# 4.25 s is frame 187,425, halfway through a tick.
pcm "$work/seek.vlc" "$work/play/seek.wav"
tail -c +$((187425 * 4 + 1)) "$work/whole.raw" >"$work/seek.raw"
cmp "$work/seek.vlc" "$work/seek.raw" || fail "--start-time=4.25 does not land on frame 187425"
echo "seek: --start-time=4.25 plays from frame 187425 on"

# A run stopped early ends where VLC stopped it: what came out is the start of fcplay's render.
prefix_of() {  # prefix_of NAME REFERENCE MIN_SECONDS
  pcm "$work/$1.vlc" "$work/play/$1.wav"
  local bytes
  bytes=$(stat -c %s "$work/$1.vlc")
  [ "$bytes" -ge $(($3 * 176400)) ] || fail "$1: only $bytes bytes"
  cmp -n "$bytes" "$work/$1.vlc" "$2" || fail "$1: VLC's sound differs from fcplay's"
  echo "$1: $bytes bytes, as fcplay renders them"
}
prefix_of options "$work/options.raw" 1
prefix_of loop "$work/more.raw" 12  # the pass is 11.52 s

for name in hostile large; do
  reason=$("$fcplay" --info "$work/play/$name.fc14" 2>&1 | sed "s|^fcplay: $work/play/$name.fc14: ||") || true
  grep -qF "fc14 demux error: cannot play this FC14 module: $reason" "$work/play/$name.wav.log" ||
    fail "VLC's messages for the refused $name module: $(cat "$work/play/$name.wav.log")"
  [ ! -s "$work/play/$name.wav" ] || fail "VLC played something of the refused $name module"
  echo "$name: VLC says \"$reason\" and ends as for any file it cannot play"
done

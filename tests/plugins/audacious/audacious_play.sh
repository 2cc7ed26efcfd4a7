#!/usr/bin/env bash
# The Audacious plugin as people use it: Audacious, headless, plays a short module through its
# file-writer (16-bit WAV) and writes byte for byte what `fcplay --wav` renders (Audacious carries
# samples as floats between the plugin and the output, and 16-bit values come back from them
# exactly); a cue sheet that starts the song at 4.33 s lands on the frame the library's seek does;
# the plugin's settings (interpolation, stereo) give fcplay's sound with the same settings; the
# playlist Audacious saves holds the length and the facts its file-info window shows; a refused
# module from the fuzz corpus, and a file far larger than any module that begins with one
# (refused unread), give the loader's line and Audacious's own error, never a crash.
# The file-writer runs faster than real time: a few seconds in all.
# Usage: audacious_play.sh FCPLAY FCBUILD PLUGIN SONG_SOURCE HOSTILE_MODULE
#        (PLUGIN "installed": the plugin Audacious finds in its own plugin folder)
set -euo pipefail
fcplay=$1 fcbuild=$2 plugin=$3 source=$4 hostile=$5
source "$(dirname "$0")/../player_runs.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

[ "$plugin" = installed ] && plugin=
audacious_setup "$work/audacious" "$plugin" ||
  fail "Audacious did not start: $(cat "$work/audacious/audacious.log")"
out=$work/audacious/out
song=$work/song.fc14
"$fcbuild" "$source" -o "$song" >/dev/null
cp "$hostile" "$work/hostile.fc14"
cp "$song" "$work/large.fc14" && truncate -s 100M "$work/large.fc14"  # sparse
"$fcplay" --wav "$work/whole.wav" "$song" && pcm "$work/whole.raw" "$work/whole.wav"

play() {  # play WHAT...: Audacious plays into $out/song.wav (named after the module)
  rm -f "$out"/*
  audacious_play "$work/audacious" "$@" ||
    fail "audacious $* ended with $?: $(tail -5 "$work/audacious/audacious.log")"
}

play "$song"
[ -f "$out/song.wav" ] || fail "Audacious wrote no song.wav: $(cat "$work/audacious/audacious.log")"
pcm "$work/whole.aud" "$out/song.wav"
cmp "$work/whole.aud" "$work/whole.raw" || fail "Audacious's sound differs from fcplay's"
echo "whole: $(stat -c %s "$work/whole.aud") bytes, as fcplay renders them"

# What read_tag gave, as Audacious saved it with the playlist (its file-info window shows these).
playlist=$(cat "$work/audacious/config/audacious/playlists/"*.audpl)
for field in "length=11520" "codec=FC14%20module" \
             "comment=3%20sequence%20entries%2C%2024%20patterns%2C%2017%20volume"; do
  grep -q "^$field" <<<"$playlist" || fail "the playlist lacks $field: $playlist"
done
echo "facts: length 11.52 s, \"FC14 module\", 3 sequence entries, 24 patterns"

# INDEX 01 00:04:25 is 4 s and 25/75 s: Audacious seeks to 4,333 ms, frame 191,085.
printf 'FILE "song.fc14" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:04:25\n' >"$work/seek.cue"
play "$work/seek.cue"
pcm "$work/seek.aud" "$out/song.wav"
tail -c +$((191085 * 4 + 1)) "$work/whole.raw" >"$work/seek.raw"
cmp "$work/seek.aud" "$work/seek.raw" || fail "the cue sheet's 4.333 s does not land on frame 191085"
echo "seek: a cue sheet at 00:04:25 plays from frame 191085 on"

printf '\n[fc14]\ninterpolation=2\nstereo=40\n' >>"$work/audacious/config/audacious/config"
play "$song"
"$fcplay" --wav "$work/options.wav" --stereo 40 --interpolation smooth "$song"
pcm "$work/options.raw" "$work/options.wav" && pcm "$work/options.aud" "$out/song.wav"
cmp "$work/options.aud" "$work/options.raw" || fail "smooth at 40 % stereo differs from fcplay's"
echo "settings: smooth interpolation, 40 % stereo, as fcplay renders them"

for name in hostile large; do
  play "$work/$name.fc14"
  reason=$("$fcplay" --info "$work/$name.fc14" 2>&1 | sed "s|^fcplay: $work/$name.fc14: ||") || true
  log=$(cat "$work/audacious/audacious.log")
  grep -qF "$name.fc14: $reason" <<<"$log" && grep -q "Error playing .*$name.fc14" <<<"$log" ||
    fail "Audacious's messages for the refused $name module: $log"
  [ -z "$(ls "$out")" ] || fail "Audacious wrote $(ls "$out") for the refused $name module"
  echo "$name: the plugin says \"$reason\", Audacious shows its error and ends"
done

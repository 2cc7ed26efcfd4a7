#!/usr/bin/env bash
# intro_capture --video from the command line, its files read back with Debian's ffmpeg and
# ffprobe: a 3 s lossless .mkv at 640x480 holds exactly intro_capture's frames and exactly the
# 400 ms silent lead-in plus fcplay's rendering of the song; a 1080p frame is the picture scaled
# by 2 and centred on black; a 2 s .mp4 at 50 fps probes as H.264 1920x1080 at 50 fps with AAC of
# the same length, index first. A file that cannot be written, a full disk (a file size limit)
# and Ctrl-C end with one line and leave no file. (Wrong arguments: capture_cli_e2e.sh.)
# Usage: movie_e2e.sh INTRO_CAPTURE FCPLAY SONG
set -u
capture=$1 fcplay=$2 song=$3
for tool in ffmpeg ffprobe compare convert script; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Nothing but the named files in the work folder: no movie left half-written, no temporary file.
only_files() {
  [ "$(cd "$work" && ls -A | sort | tr '\n' ' ')" = "$*" ] ||
    fail "the folder holds: $(ls -A "$work" | tr '\n' ' ') (expected: $*)"
}
frame_of() {  # movie, frame (from 1), png
  ffmpeg -v error -y -i "$1" -vf "select=eq(n\,$(($2 - 1)))" -fps_mode passthrough \
    -frames:v 1 "$3" || fail "cannot decode frame $2 of $1"
}
probe() { ffprobe -v error -select_streams "$2" -show_entries "stream=$3" -of csv=p=0 "$1"; }

# 3 s lossless at 640x480: the frames and the sound exactly, and nothing on a pipe.
"$capture" --video "$work/m.mkv" --seconds 3 --size 640x480 2>"$work/err" ||
  fail "the .mkv: $(cat "$work/err")"
[ -s "$work/err" ] && fail "wrote to a pipe: $(cat "$work/err")"
for k in 1 2 90 180; do
  frame_of "$work/m.mkv" "$k" "$work/movie.png"
  "$capture" --frame "$k" --out "$work/frame.png" || fail "--frame $k"
  diff=$(compare -metric AE "$work/movie.png" "$work/frame.png" null: 2>&1)
  [ "$diff" = 0 ] || fail "movie frame $k differs from intro_capture's in $diff pixels"
done
[ "$(ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames \
     -of csv=p=0 "$work/m.mkv")" = 180 ] || fail "the .mkv does not hold 180 frames"
ffmpeg -v error -i "$work/m.mkv" -map 0:a -f s16le "$work/sound.raw" ||
  fail "cannot decode the sound"
"$fcplay" --wav "$work/song.wav" --seconds 2.6 "$song" >/dev/null 2>&1 || fail "fcplay --wav"
cmp -s "$work/sound.raw" <(head -c 70560 /dev/zero; tail -c +45 "$work/song.wav") ||
  fail "the sound is not 70,560 bytes of silence and then fcplay's song" \
       "($(stat -c %s "$work/sound.raw") bytes)"

# 1080p: the picture scaled by 2, each pixel a 2x2 square, centred on black.
"$capture" --video "$work/big.mkv" --seconds 0.05 || fail "the 1080p .mkv"
frame_of "$work/big.mkv" 3 "$work/movie.png"
"$capture" --frame 3 --out "$work/frame.png" || fail "--frame 3"
convert "$work/frame.png" -scale 200% -bordercolor black -border 320x60 "$work/scaled.png"
diff=$(compare -metric AE "$work/movie.png" "$work/scaled.png" null: 2>&1)
[ "$diff" = 0 ] || fail "the 1080p frame is not the picture doubled and centred ($diff pixels)"

# 2 s of .mp4 at 50 fps: H.264 1920x1080 yuv420p at 50 fps, AAC as long, index at the front.
"$capture" --video "$work/m.mp4" --seconds 2 --fps 50 || fail "the .mp4"
video=$(probe "$work/m.mp4" v codec_name,width,height,pix_fmt,r_frame_rate,nb_frames)
[ "$video" = "h264,1920,1080,yuv420p,50/1,100" ] || fail "the .mp4's picture: $video"
audio=$(probe "$work/m.mp4" a codec_name,sample_rate,channels,duration)
case $audio in
  aac,44100,2,1.9[89]*|aac,44100,2,2.0[01]*) ;;
  *) fail "the .mp4's sound: $audio" ;;
esac
moov=$(grep -obUa moov "$work/m.mp4" | head -n 1 | cut -d: -f1)
mdat=$(grep -obUa mdat "$work/m.mp4" | head -n 1 | cut -d: -f1)
[ -n "$moov" ] && [ -n "$mdat" ] && [ "$moov" -lt "$mdat" ] || fail "the index is not first"
rm -f "$work"/*

# Output errors: one line naming the file, exit 1, nothing left behind.
expect_output_error() {  # name, reason text, then the command
  local name=$1 reason=$2
  shift 2
  "$@" >/dev/null 2>"$work/err.txt"
  rc=$?
  [ "$rc" -eq 1 ] || fail "$name: exit code $rc, not 1"
  [ "$(wc -l <"$work/err.txt")" -eq 1 ] || fail "$name: not one line: $(cat "$work/err.txt")"
  grep -q "^intro_capture: $work/.*$reason" "$work/err.txt" ||
    fail "$name: $(cat "$work/err.txt")"
  rm -f "$work/err.txt"
}
expect_output_error "missing folder" "No such file or directory" \
  "$capture" --video "$work/none/m.mp4" --seconds 1
only_files ""
mkdir "$work/d.mkv"
expect_output_error "a folder" "Is a directory" "$capture" --video "$work/d.mkv" --seconds 1
rmdir "$work/d.mkv"
# A full disk, as a file size limit, with its signal ignored and with the signal's default action
# (which would end the process): writes past it fail with EFBIG, and the hidden file goes.
for shell in 'trap "" XFSZ; ulimit -f 512' 'ulimit -f 512'; do
  expect_output_error "full ($shell)" "File too large" \
    bash -c "$shell; exec \"\$@\"" - \
    "$capture" --video "$work/full.mkv" --seconds 3 --size 640x480
  only_files ""
done

# Ctrl-C while writing: the tool ends by the signal and leaves no file.
"$capture" --video "$work/long.mkv" --seconds 600 --size 640x480 2>"$work/err.txt" &
pid=$!
for _ in $(seq 100); do
  [ -n "$(find "$work" -name '.long.mkv.*.part' -size +100k)" ] && break
  sleep 0.2
done
kill -INT "$pid"
wait "$pid"
rc=$?
[ "$rc" -eq 130 ] || fail "Ctrl-C: exit status $rc, not 130 (ended by SIGINT)"
grep -q "stopped; $work/long.mkv not written" "$work/err.txt" ||
  fail "Ctrl-C: $(cat "$work/err.txt")"
rm -f "$work/err.txt"
only_files ""

# On a terminal: a progress bar that ends at the last frame.
script -qec "\"$capture\" --video \"$work/t.mkv\" --seconds 0.5 --size 640x480" /dev/null \
  >"$work/tty.txt" || fail "the movie on a terminal"
grep -q '\[#\{30\}\] 30/30 frames' "$work/tty.txt" ||
  fail "no progress bar: $(cat -v "$work/tty.txt")"
echo "intro_capture --video: ok"

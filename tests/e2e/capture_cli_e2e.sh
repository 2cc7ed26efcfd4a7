#!/usr/bin/env bash
# intro_capture from the command line: bad arguments (the movie's too, and whole numbers that are
# not decimal digits) give a one-line usage error and exit code 2 and write nothing; frame 1 is a
# 640x480 RGB PNG showing the tunnel's raster (frame 003 is frame 3); a series writes one file per
# frame; a picture cut short (a file-size limit, with its signal and without; a missing folder)
# gives one line and exit code 1 and leaves no file, neither under its name nor a hidden one, and
# an older file of that name as it was.
set -u
capture=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

v="--video $work/m.mp4 --seconds 1"
for args in "" "--frame 0 --out $work/a.png" "--frame 5" "--frames 3 --dir $work/d" \
            "--frames 4:2 --dir $work/d" "--frame 1 --out $work/a.png --frames 1:2 --dir $work/d" \
            "--frame x --out $work/a.png" "--nonsense" \
            "--video $work/m.avi --seconds 1" "--video $work/m --seconds 1" "--video $work/m.mp4" \
            "--seconds 2" "--size 1280x720" "$v --size 1921x1080" "$v --size 600x480" \
            "$v --size 7682x4320" "$v --size 1920" "$v --fps 0" "$v --fps 241" \
            "--video $work/m.mp4 --seconds 0" "--video $work/m.mp4 --seconds -3" \
            "$v --frame 3" "--fit --frame 1 --out $work/a.png" \
            "--frame 0x3 --out $work/a.png" "--frame +3 --out $work/a.png" \
            "--frames 0x1:2 --dir $work/d" "--frames 1:-2 --dir $work/d" \
            "$v --size 0x780x480" "$v --fps 6e1" "$v --fps +60"; do
  # shellcheck disable=SC2086
  "$capture" $args >"$work/out" 2>"$work/err"
  rc=$?
  [ "$rc" -eq 2 ] || fail "'$args' gave exit code $rc, not 2"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "'$args' did not give one line: $(cat "$work/err")"
  grep -q '^intro_capture: .*usage:' "$work/err" || fail "'$args' gave: $(cat "$work/err")"
  [ "$(ls -A "$work")" = "$(printf 'err\nout')" ] || fail "'$args' wrote: $(ls -A "$work")"
done

"$capture" --frame 1 --out "$work/one.png" || fail "--frame 1 failed"
[ "$(identify -format '%w %h %[channels]' "$work/one.png")" = "640 480 srgb" ] ||
  fail "frame 1 is $(identify -format '%w %h %[channels]' "$work/one.png")"
# The tunnel's raster in the rows no picture covers: lit pixels only at x % 4 == 0, y % 2 == 0.
convert "$work/one.png" -crop 640x30+0+0 +repage txt:- | awk -F'[,: ]+' '
  NR > 1 && $0 !~ /#000000/ { lit++; if ($1 % 4 || $2 % 2) stray++ }
  END { if (stray || lit < 300) { print "stray " stray+0 " lit " lit+0; exit 1 } }' ||
  fail "frame 1 is not the tunnel raster"

"$capture" --frames 2:4 --dir "$work/series" || fail "--frames 2:4 failed"
[ "$(ls "$work/series")" = "$(printf 'frame_00002.png\nframe_00003.png\nframe_00004.png')" ] ||
  fail "series wrote: $(ls "$work/series")"
"$capture" --frame 3 --out "$work/three.png" || fail "--frame 3 failed"
[ "$(compare -metric AE "$work/three.png" "$work/series/frame_00003.png" null: 2>&1)" = 0 ] ||
  fail "frame 3 alone differs from frame 3 of the series"
# Whole numbers are decimal: a leading zero is a zero, never a base.
"$capture" --frame 003 --out "$work/zeros.png" || fail "--frame 003 failed"
[ "$(compare -metric AE "$work/three.png" "$work/zeros.png" null: 2>&1)" = 0 ] ||
  fail "--frame 003 is not frame 3"
for case in "limit|ulimit -f 20|File too large" "limit, signal ignored|ulimit -f 20; trap '' XFSZ|File too large"; do
  IFS='|' read -r name shell reason <<<"$case"
  for args in "--frame 1 --out $work/cut/one.png" "--frames 1:2 --dir $work/cut"; do
    rm -rf "$work/cut"
    mkdir "$work/cut"
    echo older >"$work/cut/one.png"
    bash -c "$shell; exec \"\$@\"" - "$capture" $args >/dev/null 2>"$work/err"
    rc=$?
    [ "$rc" -eq 1 ] || fail "$name, '$args': exit code $rc, not 1"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name, '$args': not one line: $(cat "$work/err")"
    grep -q "^intro_capture: $work/cut/.*$reason" "$work/err" ||
      fail "$name, '$args': $(cat "$work/err")"
    [ "$(ls -A "$work/cut")" = one.png ] || fail "$name, '$args' left: $(ls -A "$work/cut")"
    [ "$(cat "$work/cut/one.png")" = older ] || fail "$name, '$args' changed the older file"
  done
done
"$capture" --frame 1 --out "$work/none/one.png" 2>"$work/err"
rc=$?
[ "$rc" -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] &&
  grep -q "^intro_capture: $work/none/one.png: No such file or directory" "$work/err" ||
  fail "missing folder: exit code $rc, $(cat "$work/err")"
echo "intro_capture command line: ok"

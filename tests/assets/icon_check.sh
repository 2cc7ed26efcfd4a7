#!/usr/bin/env bash
# The committed icons are what make_icon draws from the committed logo: the same sizes, and in
# each the same pixels (compared decoded, so that another zlib's bytes do not matter); the Windows
# icon.ico holds the same sizes, each with the pixels of its PNG.
# Usage: icon_check.sh MAKE_ICON LOGO.png X Y ICON_DIR
set -euo pipefail
make_icon=$1 logo=$2 x=$3 y=$4 icons=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "rewrite them: cmake --build BUILD --target icon_update"; exit 1; }

"$make_icon" "$logo" "$x" "$y" "$work"
[ "$(cd "$work" && ls)" = "$(cd "$icons" && ls)" ] ||
  fail "the sizes differ: $(cd "$work" && ls | tr '\n' ' ') against $(cd "$icons" && ls | tr '\n' ' ')"
for made in "$work"/*.png; do
  name=$(basename "$made")
  cmp -s <(convert "$made" rgba:-) <(convert "$icons/$name" rgba:-) || fail "$name differs"
done
sizes() { identify -format '%wx%h %m\n' "$1"; }
[ "$(sizes "$work/icon.ico")" = "$(sizes "$icons/icon.ico")" ] ||
  fail "icon.ico holds $(sizes "$icons/icon.ico" | tr '\n' ' '), make_icon draws $(sizes "$work/icon.ico" | tr '\n' ' ')"
frame=0
for size in $(identify -format '%w\n' "$icons/icon.ico"); do
  cmp -s <(convert "$icons/icon.ico[$frame]" rgba:-) <(convert "$icons/${size}x$size.png" rgba:-) ||
    fail "icon.ico's ${size}x$size is not ${size}x$size.png"
  frame=$((frame + 1))
done
echo "$(ls "$icons" | wc -l) icons, each as make_icon draws it from $(basename "$logo")"

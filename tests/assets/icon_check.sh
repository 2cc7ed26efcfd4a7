#!/usr/bin/env bash
# The committed icons are what make_icon draws from the committed logo: the same sizes, and in
# each the same pixels (compared decoded, so that another zlib's bytes do not matter).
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
echo "$(ls "$icons" | wc -l) icons, each as make_icon draws it from $(basename "$logo")"

#!/usr/bin/env bash
# The song language's guide: groff reads it without a warning, and its example, copied from the
# page as man shows it (the indented block of EXAMPLES), compiles with fcbuild and plays with
# fcplay --wav as long as fcbuild says, and not silently.
# Usage: fcs_example_check.sh PAGE FCBUILD FCPLAY
set -euo pipefail
page=$1 fcbuild=$2 fcplay=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

warnings=$(groff -man -ww -z -t "$page" 2>&1) || true
[ -z "$warnings" ] || fail "groff warns: $warnings"

# The first run of lines under EXAMPLES that are indented deeper than its text (blank lines
# inside it kept), less that indentation.
MANWIDTH=100 MAN_KEEP_FORMATTING= man -l "$page" 2>/dev/null | col -bx | awk '
  /^[A-Z]/ { inside = ($0 == "EXAMPLES"); next }
  !inside || done { next }
  /^        +[^ ]/ { if (!started) { started = 1; match($0, /^ +/); cut = RLENGTH } }
  started && /^$/ { held = held "\n"; next }
  started && substr($0, 1, cut) !~ /^ +$/ { done = 1; next }
  started { printf "%s%s\n", held, substr($0, cut + 1); held = "" }
' >"$work/example.fcs"
[ -s "$work/example.fcs" ] || fail "no example under EXAMPLES"
head -1 "$work/example.fcs" | grep -q '^# ' || fail "the example does not start with its comment"

summary=$("$fcbuild" "$work/example.fcs" -o "$work/example.fc14" 2>&1) ||
  fail "the example does not compile: $summary"
seconds=$(sed -n 's/^plays \([0-9.]*\) s before.*/\1/p' <<<"$summary")
[ -n "$seconds" ] || fail "fcbuild says: $summary"
"$fcplay" --wav "$work/example.wav" "$work/example.fc14"
bytes=$(($(stat -c %s "$work/example.wav") - 44))
expected=$(awk -v s="$seconds" 'BEGIN { printf "%d", s * 44100 * 4 + 0.5 }')
[ "$bytes" = "$expected" ] || fail "fcplay rendered $bytes bytes, not the $expected of $seconds s"
sounding=$(tail -c +45 "$work/example.wav" | tr -d '\0' | wc -c)
[ "$sounding" -gt $((bytes / 4)) ] || fail "the example is nearly silent"
echo "the example of $(basename "$page"): $(wc -l <"$work/example.fcs") lines, compiled and played" \
     "($seconds s, $bytes bytes)"

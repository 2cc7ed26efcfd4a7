#!/usr/bin/env bash
# The measuring scripts' median: the middle of an odd count, the mean of the middle two of an even
# one, whatever the order and however the numbers are written; nothing for no numbers.
# Usage: median_check.sh MEDIAN_SCRIPT
set -u
median=$1
failed=0
check() {  # expected, then the numbers
  local expected=$1 got
  shift
  got=$(printf '%s\n' "$@" | sed '/^$/d' | bash "$median")
  if [ "$got" != "$expected" ]; then
    echo "median of [$*]: '$got', expected '$expected'"
    failed=1
  fi
}
check 2 3 1 2
check 2.5 4 1 3 2
check 10 10 9 100
check 0.375 0.5 0.25
check 1500 1e3 2e3
check -1 -1
check "" ""
[ "$failed" = 0 ] && echo "median: every case as expected"
exit "$failed"

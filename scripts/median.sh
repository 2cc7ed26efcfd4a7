#!/usr/bin/env bash
# The median of the numbers on standard input, one a line: the middle one, or the mean of the two
# in the middle when there is an even count; nothing for no numbers. The measuring scripts'
# one median.
# Usage: ... | scripts/median.sh
set -euo pipefail
sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'

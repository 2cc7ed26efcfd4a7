#!/usr/bin/env bash
# Runs the benchmarks matching FILTER once and fails when any takes more processor time than
# BUDGET_MS: the goals a benchmark states, held by the test run (label `benchmark`: the Release
# build only, never under the sanitizers). Processor time, so that other work on the machine
# does not count.
# Usage: bench/budget_check.sh BENCHMARK_PROGRAM FILTER BUDGET_MS
set -euo pipefail
program=$1 filter=$2 budget=$3
"$program" --benchmark_filter="$filter" --benchmark_format=csv 2>/dev/null |
  awk -F, -v budget="$budget" '
    NR == 1 { next }
    { name = $1; gsub(/"/, "", name); ms = $4
      if ($5 == "us") ms /= 1000; else if ($5 == "ns") ms /= 1e6; else if ($5 == "s") ms *= 1000
      if ($9 == "true") { print "FAIL " name ": " $10; bad = 1; next }
      printf "%s %s: %.2f ms of processor time (budget %d ms)\n", (ms <= budget ? "ok  " : "FAIL"), name, ms, budget
      if (ms > budget) bad = 1; seen++ }
    END { if (seen == 0) { print "FAIL: no benchmark matched"; exit 1 } exit bad }'

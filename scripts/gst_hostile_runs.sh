#!/usr/bin/env bash
# The GStreamer element's hostile cases, many times over (a measurement by hand, not part of
# ./test.sh): pipeline_driver runs every case once per run, each run a fresh process with the
# build tree's plugin, as an application drives pipelines (wait on the bus, then NULL). A run that
# has not ended after two minutes counts as hung and is stopped. Prints the tally and the slowest
# runs.
# Usage: scripts/gst_hostile_runs.sh [RUNS] [BUILD_DIR]     (defaults: 1000, build)
set -uo pipefail
runs=${1:-1000}
build=$(cd "${2:-build}" && pwd)
cd "$(dirname "$0")/.."
driver=$build/tests/plugins/gstreamer/pipeline_driver
[ -x "$driver" ] || { echo "no $driver: build the tests first"; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export GST_PLUGIN_PATH=$build/plugins/gstreamer GST_REGISTRY=$work/registry.bin

clean=0 failed=0 hung=0
: >"$work/times"
for ((r = 1; r <= runs; r++)); do
  started=$(date +%s%N)
  code=0
  timeout -k 5 120 "$driver" assets/song.fc14 "$work" >"$work/out" 2>&1 || code=$?
  ms=$((($(date +%s%N) - started) / 1000000))
  echo "$ms $r" >>"$work/times"
  case $code in
    0) clean=$((clean + 1)) ;;
    124 | 137) hung=$((hung + 1)); echo "run $r: hung after $ms ms; $(tr '\n' ' ' <"$work/out")" ;;
    *) failed=$((failed + 1)); echo "run $r: exit code $code; $(grep -v '^ok' "$work/out" | tr '\n' ' ')" ;;
  esac
  [ $((r % 100)) = 0 ] && echo "$r runs: $clean clean, $failed failed, $hung hung"
done
echo "== $runs runs of every hostile case: $clean ended cleanly, $failed failed, $hung hung"
median=$(cut -d' ' -f1 "$work/times" | scripts/median.sh)
sort -n "$work/times" | awk -v m="$median" '{s+=$1; t=$1} END {printf "run time: median %s ms, mean %d ms, slowest %d ms\n", m, s/NR, t}'

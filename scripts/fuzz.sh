#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on a copy of its seed
# corpus (fuzz/corpus/<target>/). Any crash, hang, leak or sanitizer report fails the run.
# Usage: scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DINTRO_FUZZ=ON -DINTRO_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
status=0
for src in fuzz/*_fuzz.cpp; do
  name=$(basename "$src" .cpp)
  work="$build/corpus/$name"
  rm -rf "$work" "$build/artifacts/$name"
  mkdir -p "$work" "$build/artifacts/$name"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
  echo "== $name: ${seconds}s, $(ls "$work" | wc -l) seeds"
  if ! "$build/fuzz/$name" "$work" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
      -artifact_prefix="$build/artifacts/$name/" -print_final_stats=1 >"$build/$name.log" 2>&1; then
    echo "FAILED: $name (log: $build/$name.log)"; tail -n 40 "$build/$name.log"; status=1
  fi
  grep -E 'stat::number_of_executed_units|stat::new_units_added' "$build/$name.log" || true
  echo "corpus after: $(ls "$work" | wc -l) inputs"
done
exit $status

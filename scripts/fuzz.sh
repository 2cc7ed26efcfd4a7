#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on a copy of its seed
# corpus (fuzz/corpus/<target>/ plus the real assets and song sources), with a per-input time
# limit. Any crash, hang (an input over 10 s), leak, sanitizer report or out-of-memory fails the run;
# the input that caused it is left in $FUZZ_BUILD/artifacts/<target>/ (make it a fixture in
# tests/regressions/ once fixed). Prints executions and corpus size per target.
# Usage: scripts/fuzz.sh [seconds per target, default 60] [target ...]
# Environment: FUZZ_BUILD build folder (default build-fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=${FUZZ_BUILD:-build-fuzz}
if [ $# -gt 0 ]; then targets=("$@"); else
  targets=(); for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DINTRO_FUZZ=ON -DINTRO_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

# Seeds that live elsewhere in the tree: the embedded files and the song's source.
extra_seeds() {
  case $1 in
    module_fuzz) echo assets/song.fc14 ;;
    picture_fuzz) echo assets/logo.png assets/font.bmp ;;
    fcbuild_fuzz) ls assets/song/*.fcs 2>/dev/null || true ;;
  esac
}

# UBSan is built recoverable in the fuzz build; halting turns every report into a finding.
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
status=0
for name in "${targets[@]}"; do
  work="$build/corpus/$name"
  rm -rf "$work" "$build/artifacts/$name"
  mkdir -p "$work" "$build/artifacts/$name"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
  [ -d "tests/regressions/$name" ] && cp -r "tests/regressions/$name/." "$work/"
  for f in $(extra_seeds "$name"); do [ -s "$f" ] && cp "$f" "$work/"; done
  seeds=$(find "$work" -type f | wc -l)
  echo "== $name: ${seconds} s from $seeds seeds"
  if ! "$build/fuzz/$name" "$work" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/artifacts/$name/" -print_final_stats=1 \
      >"$build/$name.log" 2>&1; then
    echo "FAILED: $name (log: $build/$name.log, input: $(ls "$build/artifacts/$name"))"
    grep -E 'ERROR|SUMMARY|runtime error|reads outside|abort' "$build/$name.log" | head -n 20
    tail -n 30 "$build/$name.log"
    status=1
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$name.log")
  echo "$name: ${execs:-?} executions, corpus $seeds -> $(find "$work" -type f | wc -l) inputs"
done
exit $status

#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through ctest, then the same suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/), then each fuzz target
# for a bounded time (scripts/fuzz.sh). Non-zero on any failure or sanitizer report.
# Environment: FUZZ_SECONDS per fuzz target (default 60; 0 skips fuzzing; two short targets get a
# third of it): the fuzzing stage builds the targets, then runs each of them that long.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install_deps.sh test
jobs=$(nproc)
started=$SECONDS
stage() { echo "== $1 ($((SECONDS - started)) s)"; }

stage "release build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"
# Every check runs once: one that fails is a fault to find, never a retry to add. (The X session's
# start may retry itself, saying so in the log: that is the servers' start, not the check.)
ctest --test-dir build --output-on-failure -j "$jobs" -LE 'e2e|release|wine'
ctest --test-dir build --output-on-failure -L e2e

# The Windows programs, cross-built into build-win/ and checked under Wine (one fresh prefix for
# the stage, made and removed by the checks' fixture).
stage "Windows build and checks under Wine"
scripts/build_windows.sh >/dev/null
ctest --test-dir build --output-on-failure -L wine

# The release as users get it: scripts/release.sh writes dist/ (its own build in build-release/,
# the site from build-web/), the packages are installed on this machine and purged again, the
# portable bundle runs in a minimal Debian root.
stage "release"
ctest --test-dir build --output-on-failure -L release

# Every report ends the process with a nonzero status, leaks included. Tests labelled `realtime`
# need the machine's real-time budget (a window kept at its frame rate, sound compared byte for
# byte under busy cores); the instrumented build is too slow for them, so they run above only,
# as do the `benchmark` measurements (their code's own tests run here).
stage "sanitizer build and tests"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:strict_init_order=1:check_initialization_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DINTRO_SANITIZE=ON -DINTRO_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE 'e2e|realtime|benchmark'
ctest --test-dir build-sanitize --output-on-failure -L e2e -LE realtime

if [ "${FUZZ_SECONDS:-60}" != 0 ]; then
  stage "fuzzing"
  scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
fi
stage "all passed"

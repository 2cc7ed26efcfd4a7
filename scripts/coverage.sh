#!/usr/bin/env bash
# What fuzzing reaches: builds the fuzz targets' replay programs with clang's source-based
# coverage, replays through them what ctest replays (each family's corpus in fuzz/corpus/, the
# regression files in tests/regressions/, the real assets and song sources), and prints line and
# branch coverage for the replayer, the audio engine, the picture decoders and the song compiler,
# then every function there that no input reaches. Files named on the command line also get their
# unreached lines printed.
# Usage: scripts/coverage.sh [FILE ...]   Environment: COVERAGE_BUILD (default build-coverage).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh test
build=${COVERAGE_BUILD:-build-coverage}
flags="-fprofile-instr-generate -fcoverage-mapping"

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
  -DINTRO_BENCH=OFF -DBUILD_TESTING=ON >/dev/null
targets=()
for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)_replay"); done
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" >/dev/null

# ctest knows each target's inputs; every process writes its own profile.
rm -rf "$build/profiles"
LLVM_PROFILE_FILE="$PWD/$build/profiles/%p.profraw" \
  ctest --test-dir "$build" -R '_fuzz_replay$' -j "$(nproc)" --output-on-failure >/dev/null
llvm-profdata-14 merge -sparse "$build"/profiles/*.profraw -o "$build/fuzz.profdata"

objects=()
for t in "${targets[@]}"; do objects+=(-object "$build/fuzz/$t"); done
sources=(replayer/ audio/ canvas/bmp_decode.cpp canvas/png_decode.cpp canvas/png_decode_stb.cpp
         songc/)
# Each target defines its own LLVMFuzzerTestOneInput; llvm-cov warns that those "have mismatched
# data". They are not among the files reported.
cov() {
  llvm-cov-14 "$1" -instr-profile="$build/fuzz.profdata" "${objects[@]:1}" "${@:2}" 2>/dev/null
}

inputs=$(grep -hE '^[0-9]+ inputs replayed' "$build"/Testing/Temporary/LastTest.log |
         awk '{n += $1} END {print n}')
echo "== Coverage of ${inputs:-?} replayed inputs (lines, then branches)"
cov report -show-region-summary=false -show-instantiation-summary=false "${sources[@]}" |
  sed -E "s|^$PWD/||" | tee "$build/report.txt"

echo
echo "== By area: lines reached, branches taken"
awk '$1 ~ /^(replayer|audio|canvas|songc)\// {
       area = $1; sub(/\/[^\/]*$/, "", area)
       lines[area] += $5; missed_lines[area] += $6; branches[area] += $8; missed_branches[area] += $9 }
     END { for (a in lines)
             printf "  %-14s %4d of %4d lines (%.1f%%), %4d of %4d branches (%.1f%%)\n", a,
                    lines[a] - missed_lines[a], lines[a], 100 * (lines[a] - missed_lines[a]) / lines[a],
                    branches[a] - missed_branches[a], branches[a],
                    100 * (branches[a] - missed_branches[a]) / branches[a] }' "$build/report.txt" | sort

echo
echo "== Functions that no input reaches"
cov report -show-functions -show-region-summary=false "${sources[@]}" | awk '
  /^File / { file = $2; gsub(/\x27/, "", file); sub(/:$/, "", file); next }
  NF >= 4 && $4 == "0.00%" && $1 != "Name" && $1 != "TOTAL" { sub(/^[^:]*\.(cpp|h):/, "", $1); print file, $1 }' |
  while read -r file symbol; do echo "  ${file#"$PWD"/}: $(llvm-cxxfilt-14 "$symbol" |
    sed -E 's/\(anonymous namespace\):://g; s/\[abi:cxx11\]//; s/\(.*//')"; done |
  sort -u

for file in "$@"; do
  echo
  echo "== Lines of $file that no input reaches"
  cov show -show-line-counts "$file" | grep -E '^ *[0-9]+\| +0\|' || echo "  (none)"
done

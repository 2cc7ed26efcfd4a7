#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and fuzzes them, bounded (as ./test.sh does) or long.
# A target's seeds are its family's corpus (fuzz/corpus/<family>/, the family being the name up to
# the first '_'), the inputs fuzzing found for any target of the family (tests/regressions/) and the
# real assets and song sources; module and song-compiler targets get their dictionary (watch mode's
# hand-over, whose inputs are song sources, the song compiler's).
#
# Bounded: each target for SECONDS (module_calls_fuzz and watch_swap_fuzz for a third of it). The
# first crash, hang (an input over 10 s), leak, sanitizer
# report or out-of-memory ends that target's run and fails the script; the input stays in
# $FUZZ_BUILD/artifacts/<target>/, and the script prints the name it should be kept under.
# Long (--jobs or --keep): N processes per target (libFuzzer's fork mode) that go on past findings;
# at the end the corpus is merged and minimised, and the findings are sorted, one per distinct fault
# (kind, sanitizer report, first function of ours on the stack). --keep then adds the inputs that
# bring new coverage to fuzz/corpus/<family>/ and writes each distinct finding as
# tests/regressions/<target>/<kind>-<fault>-<function>-<hash>, a failing replay until it is fixed.
#
# Usage: scripts/fuzz.sh [--jobs N] [--runs N] [--keep] [SECONDS per target] [TARGET ...]
#   SECONDS defaults to 60, or to no time limit when --runs is given; --runs N stops a target
#   after N inputs. For hours on every core: scripts/fuzz.sh --jobs "$(nproc)" --keep 14400 TARGET
# Environment: FUZZ_BUILD build folder (default build-fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=0 runs=-1 keep=0
while [ $# -gt 0 ]; do
  case $1 in
    --jobs) jobs=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) break ;;
  esac
done
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then seconds=$1; shift
elif [ "$runs" -ge 0 ]; then seconds=0
else seconds=60; fi
long=0; { [ "$jobs" -gt 0 ] || [ "$keep" = 1 ]; } && long=1
[ "$long" = 1 ] && [ "$jobs" -eq 0 ] && jobs=1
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
    module) echo assets/song.fc14 ;;
    picture) echo assets/logo.png assets/font.bmp ;;
    fcbuild) ls assets/song/*.fcs 2>/dev/null || true ;;
  esac
}

# "<kind>-<fault>-<function>" for an input that the target fails on: the artifact's kind (crash,
# leak, timeout, oom), the sanitizer's name for the fault, and the first function on the stack
# that lives in this tree.
describe() {  # binary input
  local kind report fault where
  kind=$(basename "$2" | sed 's/-.*//')
  report=$(timeout 120 "$1" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$build/rerun-" "$2" 2>&1 || true)
  rm -f "$build"/rerun-*
  fault=$(grep -m1 -oE 'SUMMARY: [A-Za-z]+: [A-Za-z0-9_-]+' <<<"$report" | sed 's/.*: //' || true)
  case $fault in
    deadly) fault=abort ;;
    [0-9]*) fault=leak ;;  # LeakSanitizer sums up "N byte(s) leaked"
    "") fault=$kind ;;
  esac
  where=$(grep -E '^ +#[0-9]+ 0x[0-9a-f]+ in .* '"$root"'/' <<<"$report" |
          grep -vE '/fuzz/replay_main|LLVMFuzzerTestOneInput' | head -n 1 |
          sed -E 's/^ +#[0-9]+ 0x[0-9a-f]+ in //; s/\(anonymous namespace\):://g; s/\(.*//; s/.*:://' |
          tr -c 'A-Za-z0-9_\n' '_' || true)
  echo "$kind-$fault-${where:-unknown}"
}

files() { find "$1" -type f | wc -l; }
kbytes() { du -sk --apparent-size "$1" | cut -f1; }

# UBSan is built recoverable in the fuzz build; halting turns every report into a finding. A
# 16 MB quarantine still outlasts everything one input frees, and keeps the allocator on warm
# memory (the default 256 MB costs the song compiler's target a third of its speed in page faults).
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:quarantine_size_mb=16}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
status=0
for name in "${targets[@]}"; do
  family=${name%%_*}
  bin="$build/fuzz/$name"
  work="$build/corpus/$name"
  artifacts="$build/artifacts/$name"
  log="$build/$name.log"
  rm -rf "$work" "$work.min" "$artifacts"
  mkdir -p "$work" "$artifacts"
  [ -d "fuzz/corpus/$family" ] && cp -r "fuzz/corpus/$family/." "$work/"
  for found in tests/regressions/"$family"_*fuzz; do [ -d "$found" ] && cp -r "$found/." "$work/"; done
  for f in $(extra_seeds "$family"); do [ -s "$f" ] && cp "$f" "$work/"; done
  # The targets of the library's calls and of watch mode's hand-over check a few paths each,
  # which they reach within seconds: bounded, they get a third of the time.
  time=$seconds
  [ "$long" = 0 ] && [[ $name =~ ^(module_calls|watch_swap)_fuzz$ ]] && time=$(( (seconds + 2) / 3 ))
  options=(-timeout=10 -rss_limit_mb=2048 -artifact_prefix="$artifacts/" -print_final_stats=1
           -max_total_time="$time" -runs="$runs")
  dict=fuzz/$family.dict
  [ "$family" = watch ] && dict=fuzz/fcbuild.dict  # saves of song sources
  [ -f "$dict" ] && options+=(-dict="$dict")
  # Song sources: every statement fits in a few lines (fuzz/corpus/fcbuild/every_statement.fcs has
  # 410 bytes), and the compiler's time grows with the text; the songs' own files, 2-4 KB, are
  # fuzzed from their first kilobyte (ctest replays them whole).
  [ "$family" = fcbuild ] && options+=(-max_len=1024)
  # Watch mode's saves: a few such sources one after the other.
  [ "$family" = watch ] && options+=(-max_len=2048)
  seeds=$(files "$work")
  echo "== $name: $([ "$time" -gt 0 ] && echo "$time s" || echo "$runs inputs") from $seeds seeds$([ "$long" = 1 ] && echo ", $jobs jobs")"
  started=$SECONDS
  if [ "$long" = 0 ]; then
    if ! "$bin" "$work" "${options[@]}" >"$log" 2>&1; then
      status=1
      echo "FAILED: $name (log: $log)"
      grep -E 'ERROR|SUMMARY|runtime error|reads outside|disagree|abort' "$log" | head -n 20 || true
      tail -n 30 "$log"
      for input in "$artifacts"/*; do
        [ -f "$input" ] || continue
        echo "input: $input; once fixed keep it as tests/regressions/$name/$(describe "$bin" "$input")-$(sha1sum "$input" | cut -c1-8)"
      done
    fi
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$name: ${execs:-?} inputs in $((SECONDS - started)) s, corpus $seeds -> $(files "$work") inputs"
    continue
  fi

  "$bin" "$work" "${options[@]}" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 \
    -ignore_ooms=1 >"$log" 2>&1 || true
  elapsed=$((SECONDS - started))
  last=$(grep -E '^#[0-9]+: cov:' "$log" | tail -n 1)
  execs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
  before_kb=$(kbytes "$work") before=$(files "$work")
  mkdir -p "$work.min"
  "$bin" -merge=1 "$work.min" "$work" >"$log.merge" 2>&1
  echo "$name: ${execs:-?} inputs in $elapsed s ($(( ${execs:-0} / (elapsed > 0 ? elapsed : 1) ))/s)," \
       "corpus $seeds -> $before inputs ($before_kb KB) -> merged and minimised $(files "$work.min")" \
       "inputs ($(kbytes "$work.min") KB)"
  echo "   last status: $last"

  declare -A smallest=()
  for input in "$artifacts"/*; do
    [ -f "$input" ] || continue
    what=$(describe "$bin" "$input")
    if [ -z "${smallest[$what]:-}" ] || [ "$(stat -c %s "$input")" -lt "$(stat -c %s "${smallest[$what]}")" ]; then
      smallest[$what]=$input
    fi
  done
  echo "   findings: $(ls "$artifacts" | wc -l) inputs, ${#smallest[@]} distinct"
  for what in "${!smallest[@]}"; do
    input=${smallest[$what]}
    file="$what-$(sha1sum "$input" | cut -c1-8)"
    if [ "$keep" = 1 ]; then
      mkdir -p "tests/regressions/$name"
      cp "$input" "tests/regressions/$name/$file"
      echo "   kept tests/regressions/$name/$file"
    else
      echo "   $input: $file"
    fi
    status=1
  done
  unset smallest
  if [ "$keep" = 1 ]; then
    mkdir -p "fuzz/corpus/$family"
    had=$(files "fuzz/corpus/$family")
    "$bin" -merge=1 "fuzz/corpus/$family" "$work.min" >>"$log.merge" 2>&1
    # The assets and song sources are replayed from where they live; no copy under a hash name.
    for f in $(extra_seeds "$family"); do rm -f "fuzz/corpus/$family/$(sha1sum <"$f" | cut -c1-40)"; done
    echo "   fuzz/corpus/$family: $had -> $(files "fuzz/corpus/$family") inputs ($(kbytes "fuzz/corpus/$family") KB)"
  fi
done
exit $status

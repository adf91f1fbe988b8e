#!/usr/bin/env bash
# Runs every libFuzzer target for a while, side by side, and prints what each did.
#   tools/fuzz.sh [MINUTES] [JOBS]      (defaults: 10 minutes each, 4 at a time)
# Builds the clang fuzzing tree (build-fuzz-clang, as fuzz/README.md describes) when needed.
# Each target starts from a copy of its seed corpus in fuzz/corpus/ and keeps what it learns
# in build-fuzz-clang/corpus/<target>/ for the next run. Findings (crash, timeout, leak,
# out of memory) land in build-fuzz-clang/findings/<date and time>/; each one is to become
# a case of the regression table in tests/fuzz/test_reader_mutations.cpp before its reader
# is mended.
# Exits 1 when anything was found.
#   tools/fuzz.sh --check [JOBS]       builds the targets and runs each once over its seed
#                                      corpus, no mutations: what `make test` does
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; set -- 0 "$@"; fi
minutes=${1:-10}
jobs=${2:-4}
seconds=$(awk -v m="$minutes" 'BEGIN { s = int(m * 60); print (s < 1 ? 1 : s) }')
build=build-fuzz-clang
command -v clang++ >/dev/null || { echo "clang is missing: apt-get install clang libclang-rt-14-dev" >&2; exit 1; }

targets=()
for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIRNEL_SANITIZE=ON \
  -DQUIRNEL_TESTS=OFF -DQUIRNEL_BENCH=OFF -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" -j "$( [ $check = 1 ] && echo "$jobs" || nproc)" --target "${targets[@]}" >"$build/build.log" 2>&1 ||
  { grep -E 'error|warning' "$build/build.log" | head -20; tail -5 "$build/build.log"; echo "fuzz: the fuzzing build failed" >&2; exit 1; }

if [ $check = 1 ]; then
  mkdir -p "$build/logs"
  for target in "${targets[@]}"; do
    "$build/fuzz/$target" -timeout=10 -rss_limit_mb=2048 fuzz/corpus/"${target#fuzz_}"/* \
      >"$build/logs/$target-check.log" 2>&1 ||
      { tail -20 "$build/logs/$target-check.log"; echo "fuzz: $target fails on its seed corpus" >&2; exit 1; }
  done
  echo "fuzz: ${#targets[@]} targets built with clang and run over their seed corpora"
  exit 0
fi

findings=$build/findings/$(date -u +%Y%m%d-%H%M%S)
mkdir -p "$findings" "$build/logs"
run() {
  local target=$1 corpus=$build/corpus/${1#fuzz_}
  mkdir -p "$corpus"
  cp -n fuzz/corpus/"${target#fuzz_}"/* "$corpus"/ 2>/dev/null || true
  # Findings name their target; the log keeps the final statistics.
  "$build/fuzz/$target" -max_total_time=$seconds -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/$target-" "$corpus" \
    >"$build/logs/$target.log" 2>&1 || true
}
export -f run
export build seconds findings
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run {}'

found=0
printf '%-22s %12s %10s %8s\n' target executions corpus findings
for target in "${targets[@]}"; do
  log=$build/logs/$target.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  corpus=$(find "$build/corpus/${target#fuzz_}" -type f | wc -l)
  count=$(find "$findings" -name "$target-*" -type f | wc -l)
  found=$((found + count))
  printf '%-22s %12s %10s %8s\n' "$target" "${runs:-?}" "$corpus" "$count"
done
if [ "$found" -gt 0 ]; then
  echo "fuzz: $found findings in $findings (replay one with $build/fuzz/<target> FILE)"
  exit 1
fi
echo "fuzz: nothing found in $minutes minutes per target"

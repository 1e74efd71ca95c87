#!/usr/bin/env bash
# Runs every fuzz target of the sanitizer build for a fixed time, all at once, and
# fails on any crash, hang, leak or sanitizer report (docs/fuzzing.md).
#   scripts/fuzz.sh [seconds per target, default 20] [build directory, default build-sanitize]
# What a run finds (new inputs, a crashing input) stays in the printed work directory.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-20}
build=${2:-build-sanitize}
targets=("$build"/tests/fuzz/*_fuzz)
if [ ! -x "${targets[0]}" ]; then
  echo "Fuzz targets: none in $build/tests/fuzz (they are built by clang); skipped."
  exit 0
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/zpmfuzz-XXXXXX")
# The targets build a fresh tree per input and save files atomically (with fsync): on
# a memory file system that costs nothing.
scratch=${TMPDIR:-/tmp}
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch=/dev/shm; fi

pids=()
names=()
for target in "${targets[@]}"; do
  name=$(basename "$target" _fuzz)
  mkdir -p "$work/$name/corpus"
  (
    cd "$work/$name"
    TMPDIR="$scratch" \
      ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1 \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$root/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1536 \
      -print_final_stats=1 -artifact_prefix="$work/$name/" \
      corpus "$root/tests/fuzz/corpus/$name" >log 2>&1
  ) &
  pids+=($!)
  names+=("$name")
done

failed=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name/log")
    printf '  %-22s %8s runs, no finding\n' "$name" "${runs:-?}"
  else
    failed=1
    echo "  $name: FAILED (log and input in $work/$name)"
    tail -n 40 "$work/$name/log" | sed 's/^/    /'
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "Fuzzing found a fault; see $work"
  exit 1
fi
rm -rf "$work"
echo "Fuzz targets: ${#targets[@]} ran ${seconds} s each, nothing found."

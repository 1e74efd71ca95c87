#!/usr/bin/env bash
# Checks the layering and the layout (.clang-format), builds everything and runs every test: once normally, once under
# AddressSanitizer and UndefinedBehaviorSanitizer (built by clang when it is installed,
# which also builds the fuzz targets), then every fuzz target for a short, fixed time;
# then checks that no test left a file in the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/check-layers.sh
before=$(mktemp)
trap 'rm -f "$before"' EXIT
scripts/check-untracked.sh --list >"$before"

scripts/build.sh build
scripts/check-format.sh
ctest --test-dir build --output-on-failure -j"$jobs"

sanitize_compiler=()
if command -v clang++ >/dev/null 2>&1; then sanitize_compiler=(-DCMAKE_CXX_COMPILER=clang++); fi
scripts/build.sh build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZPM_SANITIZE=ON "${sanitize_compiler[@]}"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

fuzz_start=$(date +%s)
scripts/fuzz.sh "${ZPM_FUZZ_SECONDS:-20}" build-sanitize
echo "Fuzz run: $(($(date +%s) - fuzz_start)) s."
scripts/check-untracked.sh "$before"
echo "All tests passed."

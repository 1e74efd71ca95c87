#!/usr/bin/env bash
# Checks the layering, builds everything and runs every test: once normally, once under
# AddressSanitizer and UndefinedBehaviorSanitizer; then checks that no test left a file
# in the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/check-layers.sh
before=$(mktemp)
trap 'rm -f "$before"' EXIT
scripts/check-untracked.sh --list >"$before"

scripts/build.sh build
ctest --test-dir build --output-on-failure -j"$jobs"

scripts/build.sh build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZPM_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
scripts/check-untracked.sh "$before"
echo "All tests passed."

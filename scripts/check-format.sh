#!/usr/bin/env bash
# Checks that every tracked .cpp and .h file is laid out as .clang-format says; shows
# the first differences, names each file that differs and exits 1. Formats nothing:
# clang-format -i FILE fixes one.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed (scripts/install-deps.sh)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
report=$(clang-format --style=file --dry-run --Werror "${files[@]}" 2>&1) && status=0 || status=$?
if [[ $status -eq 0 ]]; then
  echo "check-format: all ${#files[@]} files match .clang-format."
  exit 0
fi
mapfile -t differing < <(sed -nE 's/^([^:]+):[0-9]+:[0-9]+: error: .*/\1/p' <<<"$report" | sort -u)
head -n 12 <<<"$report" >&2
echo "check-format: ${#differing[@]} of ${#files[@]} files differ from .clang-format:" >&2
printf '  %s\n' "${differing[@]}" >&2
exit 1

#!/usr/bin/env bash
# Fails (exit 1, naming each file) when the work tree holds untracked files that were
# not there before: a test run must write only into its temporary directories. The
# build directories are git-ignored and never count.
#   scripts/check-untracked.sh --list         prints the untracked files now
#   scripts/check-untracked.sh BEFORE_FILE    compares with such a list
set -euo pipefail
cd "$(dirname "$0")/.."

untracked() { git status --porcelain --untracked-files=all | sed -n 's/^?? //p' | sort; }

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  exit 0  # not a git checkout: nothing to compare with
fi
if [[ ${1:-} == --list ]]; then
  untracked
  exit 0
fi
before=${1:?usage: check-untracked.sh --list | BEFORE_FILE}
left=$(comm -13 "$before" <(untracked))
if [[ -n $left ]]; then
  echo "check-untracked: the test run left files in the tree:" >&2
  sed 's/^/  /' <<<"$left" >&2
  exit 1
fi
echo "check-untracked: the test run left no file in the tree."

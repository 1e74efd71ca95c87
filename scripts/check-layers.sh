#!/usr/bin/env bash
# Keeps the operating system behind platform/: no file in foundation/, manager/, setup/
# or utilities/ may include <unistd.h>, <fcntl.h> or <sys/...>. Names each offending
# file and line and exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."

pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(unistd\.h|fcntl\.h|sys/[^>]*)>'
found=0
while IFS= read -r hit; do
  echo "${hit%%:*}:$(cut -d: -f2 <<<"$hit"): OS header above platform/: ${hit#*:*:}" >&2
  found=1
done < <(grep -rnE --include='*.cpp' --include='*.h' "$pattern" foundation manager setup utilities || true)

if [[ $found -ne 0 ]]; then
  echo "check-layers: put the call in a small function in platform/." >&2
  exit 1
fi
echo "check-layers: no OS header above platform/."

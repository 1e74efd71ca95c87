#!/usr/bin/env bash
# Keeps the layers. Fails (exit 1, naming each file and line) when
# - a file in foundation/, manager/, setup/ or utilities/ includes <unistd.h>, <fcntl.h>
#   or <sys/...>: the operating system stays behind platform/;
# - a file includes a header of a folder that its folder's row of docs/layers.txt does
#   not name, or lies in a folder without a row;
# - the rows of docs/layers.txt run in a circle, or a row names a folder of the programs
#   that holds no source.
set -euo pipefail
cd "$(dirname "$0")/.."

table=docs/layers.txt
sources=(platform foundation manager setup utilities tools bench tests)
status=0

os_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(unistd\.h|fcntl\.h|sys/[^>]*)>'
while IFS= read -r hit; do
  echo "${hit%%:*}:$(cut -d: -f2 <<<"$hit"): OS header above platform/: ${hit#*:*:}" >&2
  status=1
done < <(grep -rnE --include='*.cpp' --include='*.h' "$os_pattern" foundation manager setup utilities || true)
if [[ $status -ne 0 ]]; then
  echo "check-layers: put the call in a small function in platform/." >&2
fi

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

# The table, the folders that hold sources, then every #include "..." line.
include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*"'
if ! awk -v edges="$edges" '
  function expand(word, out,   n, parts, i, head) {
    if (match(word, /\{[^}]*\}$/)) {
      head = substr(word, 1, RSTART - 1)
      n = split(substr(word, RSTART + 1, RLENGTH - 2), parts, ",")
      for (i = 1; i <= n; i++) out[++out[0]] = head parts[i]
    } else {
      out[++out[0]] = word
    }
  }
  function under(dir, prefix) { return dir == prefix || index(dir, prefix "/") == 1 }
  function program_folder(dir) { return dir ~ /^(platform|foundation|manager|setup|utilities)(\/|$)/ }
  # The row that covers a folder: its own, or the nearest "/*" row above it.
  function row_of(dir,   best, key) {
    if (dir in exact) return dir
    best = ""
    for (key in subtree) if (under(dir, key) && length(key) > length(best)) best = key
    return best == "" ? "" : best "/*"
  }
  function allows(row, dir, target,   i, n, words, prefix) {
    if (target == dir) return 1
    if (row ~ /\/\*$/ && under(target, substr(row, 1, length(row) - 2))) return 1
    n = split(uses[row], words, " ")
    for (i = 1; i <= n; i++) {
      if (words[i] ~ /\/\*$/) {
        if (under(target, substr(words[i], 1, length(words[i]) - 2))) return 1
      } else if (words[i] == target) {
        return 1
      }
    }
    return 0
  }
  FILENAME == ARGV[1] {
    sub(/#.*/, "")
    if ($0 !~ /:/) next
    key = substr($0, 1, index($0, ":") - 1)
    gsub(/[[:space:]]/, "", key)
    list = ""
    n = split(substr($0, index($0, ":") + 1), words, " ")
    for (i = 1; i <= n; i++) {
      delete out
      out[0] = 0
      expand(words[i], out)
      for (j = 1; j <= out[0]; j++) list = list " " out[j]
    }
    uses[key] = list
    order[++rows] = key
    if (key ~ /\/\*$/) subtree[substr(key, 1, length(key) - 2)] = 1
    else exact[key] = 1
    next
  }
  FILENAME == ARGV[2] { holds[$0] = 1; next }
  {
    file = substr($0, 1, index($0, ":") - 1)
    rest = substr($0, length(file) + 2)
    line = substr(rest, 1, index(rest, ":") - 1)
    target = rest
    sub(/^[^"]*"/, "", target)
    sub(/".*/, "", target)
    dir = file
    sub(/\/[^\/]*$/, "", dir)
    tdir = target
    if (tdir ~ /\//) sub(/\/[^\/]*$/, "", tdir)
    else tdir = dir
    row = program_folder(dir) ? (dir in exact ? dir : "") : row_of(dir)
    if (row == "") {
      if (!(dir in told)) print dir "/: no row in docs/layers.txt" > "/dev/stderr"
      told[dir] = 1
      bad = 1
    } else if (!allows(row, dir, tdir)) {
      print file ":" line ": includes " target ", but " dir "/ may not include " tdir "/ (docs/layers.txt)" > "/dev/stderr"
      bad = 1
    }
  }
  END {
    for (dir in holds) {
      if (program_folder(dir) && !(dir in exact)) {
        if (!(dir in told)) print dir "/: no row in docs/layers.txt" > "/dev/stderr"
        bad = 1
      }
    }
    for (r = 1; r <= rows; r++) {
      key = order[r]
      if (key !~ /\/\*$/ && !(key in holds)) {
        print "docs/layers.txt: " key "/ holds no source" > "/dev/stderr"
        bad = 1
      }
      print key, key > edges
      n = split(uses[key], words, " ")
      for (i = 1; i <= n; i++) {
        for (r2 = 1; r2 <= rows; r2++) {
          other = order[r2]
          name = other
          sub(/\/\*$/, "", name)
          if (words[i] ~ /\/\*$/) hit = under(name, substr(words[i], 1, length(words[i]) - 2))
          else hit = (other == words[i] || (other ~ /\/\*$/ && under(words[i], name)))
          if (hit && other != key) print key, other > edges
        }
      }
    }
    exit bad
  }
' "$table" <(find "${sources[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%h\n' | sort -u) \
  <(grep -rnE --include='*.cpp' --include='*.h' "$include_pattern" "${sources[@]}" || true); then
  status=1
fi

if ! loop=$(tsort "$edges" 2>&1 >/dev/null); then
  echo "docs/layers.txt: these rows run in a circle:" >&2
  awk '/input contains a loop/ { if (seen++) exit; next } { sub(/^tsort: /, "  "); print }' \
    <<<"$loop" >&2
  status=1
fi

if [[ $status -ne 0 ]]; then
  echo "check-layers: failed." >&2
  exit 1
fi
echo "check-layers: no OS header above platform/; every include as docs/layers.txt allows; no circle."

#!/usr/bin/env bash
# Builds the suite, creates (or refreshes) a demo installation under demo/ (or
# $ZPM_DEMO_DIR) and starts the task manager on it in this terminal, with a simulator
# that plays the mailer tasks and a BBS line. Quitting the manager (Alt-Q) stops the
# simulator too; its actions are in simulator.log, the batch files' in batch.log.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/build.sh build
demo=${ZPM_DEMO_DIR:-$root/demo}
mkdir -p "$demo"
demo=$(cd "$demo" && pwd)
"$root/build/tools/zpmdemo" install "$demo" >"$demo/install.log" || {
  cat "$demo/install.log"
  exit 1
}

# Drive D: is the demo directory: every path in its configuration is D:\...
export ZPM_DRIVE_D="$demo" ZP="$demo/zp" ZPMGR="$demo/mgr" RA="$demo/bbs"
export PATH="$demo/bin:$root/build/utilities:$PATH"

# The simulator lives as long as this script, also while zpmgr is in a shell or a child.
"$root/build/tools/zpmdemo" simulate "$demo" --while $$ >"$demo/simulator.log" 2>&1 &
simulator=$!
trap 'kill "$simulator" 2>/dev/null || true' EXIT

cd "$demo"
status=0
"$root/build/manager/zpmgr" "$@" || status=$?
echo "zpmgr ended with errorlevel $status"
exit "$status"

#!/usr/bin/env bash
# Builds the suite, creates a demo installation under demo/ (or $ZPM_DEMO_DIR) and
# starts the task manager on it in this terminal, with a simulator that plays the
# mailer tasks and the BBS. Quitting the manager (Alt-Q) stops the simulator too.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/build.sh build
demo=${ZPM_DEMO_DIR:-$root/demo}
"$root/build/tools/zpmdemo" install "$demo"

"$root/build/tools/zpmdemo" simulate "$demo" >"$demo/simulator.log" 2>&1 &
simulator=$!
trap 'kill "$simulator" 2>/dev/null || true' EXIT

export ZP="$demo/zp" ZPMGR="$demo/mgr" PATH="$demo/bin:$root/build/utilities:$PATH"
cd "$demo"
status=0
"$root/build/manager/zpmgr" "$@" || status=$?
echo "zpmgr ended with errorlevel $status"
exit "$status"

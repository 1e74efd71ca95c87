#!/usr/bin/env bash
# Makes the sysop guide's picture of zpmweb's page (docs/images/zpmweb-page.png) the
# way the page test takes its screenshot: headless Chromium beside a real zpmgr.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
cmake --build "$dir" --target utilities_tests zpmgr zpmweb >/dev/null
ZPM_STATUS_PICTURE="$PWD/docs/images/zpmweb-page.png" \
  "$dir/tests/utilities_tests" --gtest_filter='ZpmwebPage.ShowsARunningManagerLiveAndItsEnd'
echo "status-page-picture: docs/images/zpmweb-page.png"

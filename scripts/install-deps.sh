#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing,
# and the packages named as arguments (scripts/package.sh adds lintian).
set -euo pipefail

# systemd brings systemd-analyze, which checks the sample unit; shellcheck checks the
# start script that zpminit writes.
packages=(cmake ninja-build g++ make libncurses-dev libgtest-dev tmux locales
  clang clang-format libfuzzer-14-dev libarchive-dev zip unzip mandoc man-db binkd crashmail
  dpkg-dev file strace arj p7zip-full systemd shellcheck pkg-config libcpp-httplib-dev
  nlohmann-json3-dev libssl-dev chromium fonts-dejavu-core python3 python3-prometheus-client
  wrk "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# Another apt run on the machine holds the lock for a while: wait for it.
apt=(apt-get -o DPkg::Lock::Timeout=300)
$sudo "${apt[@]}" update -qq
$sudo "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"

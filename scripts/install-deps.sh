#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing.
set -euo pipefail

packages=(cmake ninja-build g++ make libncurses-dev libgtest-dev tmux locales
  clang clang-format libfuzzer-14-dev libarchive-dev zip unzip mandoc man-db binkd crashmail
  dpkg-dev file strace arj p7zip-full pkg-config libcpp-httplib-dev nlohmann-json3-dev
  libssl-dev chromium fonts-dejavu-core python3 python3-prometheus-client wrk)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

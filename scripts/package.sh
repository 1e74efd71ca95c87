#!/usr/bin/env bash
# Builds the Debian package of the suite for /usr and checks it with lintian:
#   scripts/package.sh [DIR]     (DIR: where the .deb goes; default build-package/)
# The programs are built afresh in DIR/build (removed first), with Debian's build
# flags, so the package never holds what an earlier build left. Prints lintian's
# findings and the package's path; fails when lintian reports an error.
set -euo pipefail
out=$(realpath -m "${1:-$(dirname "$0")/../build-package}")
cd "$(dirname "$0")/.."

# What the build needs, and lintian, which only this script runs.
scripts/install-deps.sh lintian

build=$out/build
rm -rf "$build"
mkdir -p "$out"
rm -f "$out"/zpm_*.deb
# Debian's build flags, as a Debian package build has them (build type None: the
# flags alone decide), with every hardening option (fortified functions, stack
# protector, relro, bindnow) and without -g: the package is stripped, so debugging
# information would only cost build time. A warning a new compiler finds must not stop
# a package build.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_INSTALL_PREFIX=/usr -DZPM_BUILD_TESTS=OFF -DZPM_WERROR=OFF >/dev/null
cmake --build "$build" --target zpm_installed -j "${ZPM_JOBS:-$(nproc)}"
cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
rm -rf "$out/_CPack_Packages"
deb=$(ls "$out"/zpm_*.deb)

lintian --fail-on error --tag-display-limit 0 "$deb" || {
  echo "package.sh: lintian reports errors in $deb" >&2
  exit 1
}
echo "$deb"

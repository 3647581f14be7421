#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package to ship and checks it with lintian: installed
# under /usr (the game in /usr/games), compiled with Debian's build flags and
# all of its hardening (PIE, _FORTIFY_SOURCE, stack protector, full RELRO,
# bind now). Fails on any lintian error or warning.
# usage: packaging/build-deb.sh [BUILD_DIR]     (default: build/deb)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/deb}

scripts/setup.sh --package
mkdir -p "$build"

# The flags a Debian build of this source would get. CMake reads no
# CPPFLAGS, so the preprocessor's (fortify) go with the compiler's.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
# shellcheck disable=SC2154  # set by dpkg-buildflags
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DKOMOREBI_TESTS=OFF -DKOMOREBI_BENCH=OFF -DKOMOREBI_WERROR=OFF -DCMAKE_STRIP="$PWD/packaging/strip.sh" \
  -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j"$(nproc)"

rm -f "$build"/package/*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
debs=("$build"/package/*.deb)
[[ ${#debs[@]} == 1 && -f "${debs[0]}" ]] || { echo "build-deb: cpack made: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}
echo "build-deb: $deb ($(stat -c %s "$deb") bytes)"
dpkg-deb --field "$deb"

# Errors and warnings fail; informational and pedantic tags are shown.
status=0
lintian --fail-on error,warning --display-info --pedantic "$deb" >"$build/lintian.log" 2>&1 || status=$?
cat "$build/lintian.log"
count() { grep -c "^$1: " "$build/lintian.log" || true; }
echo "lintian: $(count E) errors, $(count W) warnings, $(count I) informational, $(count P) pedantic"
if ((status != 0)); then
  echo "build-deb: lintian failed (status $status)" >&2
  exit 1
fi
echo "build-deb: passed"

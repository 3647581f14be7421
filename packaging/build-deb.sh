#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages from debian/ with dpkg-buildpackage, in a copy of
# the source tree so that nothing is written beside it, and checks them with
# lintian (pedantic); any lintian error or warning fails.
# usage: packaging/build-deb.sh [--install-deps] [OUT_DIR]     (default: build/deb)
#   --install-deps  first install what the build needs (scripts/setup.sh --package)
# The packages land in OUT_DIR/package/: komorebi_VERSION_ARCH.deb and its
# komorebi-dbgsym, with the .changes and .buildinfo.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD

installDeps=false
out=
for arg in "$@"; do
  case "$arg" in
    --install-deps) installDeps=true ;;
    -*) echo "usage: packaging/build-deb.sh [--install-deps] [OUT_DIR]" >&2; exit 2 ;;
    *) out=$arg ;;
  esac
done
out=${out:-build/deb}
if $installDeps; then scripts/setup.sh --package; fi
for tool in dpkg-buildpackage dpkg-parsechangelog dh lintian; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "build-deb: $tool is missing; packaging/build-deb.sh --install-deps installs it" >&2; exit 1; }
done

version=$(dpkg-parsechangelog -S Version)
mkdir -p "$out"
out=$(cd "$out" && pwd)
packages=$out/package
tree=$packages/komorebi-$version
rm -rf "$packages"
mkdir -p "$tree"

# The files git tracks or would add; a tree without git is copied whole,
# build folders left out.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' path; do [[ -f "$path" ]] && printf '%s\0' "$path"; done |
    tar --null -T - -cf - | tar -xf - -C "$tree"
else
  tar --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$tree"
fi

# A rebuild compiles only what changed when ccache is there; the objects are
# the same either way. debhelper gives the build a HOME of its own, so the
# cache and its settings are named outright.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
  export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache}
  CCACHE_DIR=${CCACHE_DIR:-$(ccache --get-config cache_dir)}
  export CCACHE_DIR
  config=${CCACHE_CONFIGPATH:-${XDG_CONFIG_HOME:-$HOME/.config}/ccache/ccache.conf}
  [[ -f "$config" ]] && export CCACHE_CONFIGPATH=$config
fi
started=$(date +%s)
if ! (cd "$tree" && dpkg-buildpackage -us -uc -b -j"$(nproc)") >"$out/build.log" 2>&1; then
  tail -n 60 "$out/build.log"
  echo "build-deb: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
  exit 1
fi
echo "build-deb: dpkg-buildpackage took $(($(date +%s) - started)) s (log: $out/build.log)"
changes=("$packages"/komorebi_"$version"_*.changes)
[[ -f "${changes[0]}" ]] || { echo "build-deb: no .changes in $packages" >&2; exit 1; }
for deb in "$packages"/*.deb; do
  echo "build-deb: $deb ($(stat -c %s "$deb") bytes; installed $(dpkg-deb -f "$deb" Installed-Size) KiB)"
done

# Errors and warnings fail; informational and pedantic tags are shown.
status=0
lintian --fail-on error,warning --display-info --pedantic "${changes[0]}" >"$out/lintian.log" 2>&1 || status=$?
cat "$out/lintian.log"
count() { grep -c "^$1: " "$out/lintian.log" || true; }
echo "lintian $(lintian --print-version): $(count E) errors, $(count W) warnings, $(count I) informational," \
  "$(count P) pedantic"
if ((status != 0)); then
  echo "build-deb: lintian failed (status $status)" >&2
  exit 1
fi
echo "build-deb: passed"

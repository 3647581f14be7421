#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the game needs to build, run and test.
# Usage: scripts/setup.sh [--test|--package]
#   (none)     build and play
#   --package  and build the Debian package and check it (packaging/build-deb.sh)
#   --test     and everything the test suite uses (the benches included), --package's too
set -euo pipefail

packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
          libsdl2-ttf-dev libfontconfig-dev libpng-dev fonts-vlgothic)
packaging=(dpkg-dev debhelper lintian)
case "${1:-}" in
  "") ;;
  --package) packages+=("${packaging[@]}") ;;
  --test)
    packages+=(libgtest-dev googletest libbenchmark-dev xvfb xauth xdotool x11-utils imagemagick bc
               python3 python3-pil python3-numpy lame fonts-motoya-l-maruberi
               desktop-file-utils appstream librsvg2-bin openbox wmctrl "${packaging[@]}")
    ;;
  *)
    echo "usage: scripts/setup.sh [--test|--package]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if (( ${#missing[@]} == 0 )); then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "These Debian packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

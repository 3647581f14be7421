#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test.
# Usage: scripts/setup.sh [--test]
set -euo pipefail

packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
          libsdl2-ttf-dev libfontconfig-dev fonts-vlgothic)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(libgtest-dev googletest libbenchmark-dev xvfb xauth xdotool x11-utils imagemagick
             python3 python3-pil python3-numpy lame fonts-motoya-l-maruberi
             desktop-file-utils appstream dpkg-dev file openbox wmctrl)
fi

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

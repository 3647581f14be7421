#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the game and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKOMOREBI_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target komorebi
exec build/release/komorebi

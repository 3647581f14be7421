#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the web edition and tests it in headless Chromium against the simulator.
# Usage: tests/web/run.sh [SIM_BINARY] [TEST_NAME...]   (default: build/test/komorebi-sim)
set -euo pipefail
cd "$(dirname "$0")/../.."
sim=${1:-build/test/komorebi-sim}
shift || true
if [[ ! -x $sim ]]; then
  echo "tests/web/run.sh: $sim is missing; build it first (scripts/test.sh does)" >&2
  exit 2
fi
scripts/web.sh
command -v npm >/dev/null || { [[ $(id -u) -eq 0 ]] && apt-get install -y --no-install-recommends npm || sudo apt-get install -y --no-install-recommends npm; }
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
exec node tests/web/webTests.mjs build/web/site "$sim" "$@"

#!/usr/bin/env bash
# The browser build's tests in headless Chromium: builds the page (scripts/web.sh --no-serve),
# the desktop binary whose headless runs the page is held to, installs the test driver
# (puppeteer-core, for Debian's Chromium) and runs tests/web/*.test.mjs with node's runner.
# PRESET names the desktop build tree to use (default: release).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${PRESET:-release}"
PRESET="$preset" scripts/web.sh --no-serve
cmake --build --preset "$preset" --target parking
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
export PARKING_BINARY="$PWD/build/$preset/app/parking"
cd tests/web
node --test --test-concurrency=1 ./*.test.mjs

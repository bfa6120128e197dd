#!/usr/bin/env bash
# The browser build's budgets (wasm and download sizes, time to the home screen, frame rate)
# in headless Chromium.   bench/web/run.sh <build-dir>
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
site=$root/build-web/game/site
modules=$root/build-web/node/node_modules
if [ ! -f "$site/vantro-wheel.wasm" ] || [ ! -d "$modules/puppeteer-core" ]; then
    echo "web bench: no web build (make web)"
    exit 0
fi
NODE_PATH=$modules node "$root/bench/web/budget.js" "$build/server/vantro-server" "$site"

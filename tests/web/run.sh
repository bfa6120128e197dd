#!/usr/bin/env bash
# Runs the browser tests when there is a web build (make web) and puppeteer-core; otherwise
# says why and exits 77, which CTest counts as skipped.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${VANTRO_WEB_SITE:?}" "${VANTRO_SERVER_BIN:?}" "${VANTRO_WEB_NODE_MODULES:?}"
if [ ! -f "$VANTRO_WEB_SITE/vantro-wheel.wasm" ]; then
    echo "no web build in $VANTRO_WEB_SITE (make web): browser tests skipped"
    exit 77
fi
if [ ! -d "$VANTRO_WEB_NODE_MODULES/puppeteer-core" ] || [ ! -x "${VANTRO_CHROMIUM:-/usr/bin/chromium}" ]; then
    echo "puppeteer-core or chromium missing (scripts/setup web): browser tests skipped"
    exit 77
fi
export NODE_PATH=$VANTRO_WEB_NODE_MODULES
exec node --test --test-timeout=240000 "$here/browser.test.js"

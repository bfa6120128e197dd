#!/usr/bin/env bash
# Builds vantro-server (Release) as it was at a git revision, in a folder of its own below the
# checkout, and prints the program's path: the "before" of a side-by-side benchmark.
#   VANTRO_BENCH_BEFORE_SERVER=$(bench/server/server-at.sh main) make bench
set -euo pipefail
rev=${1:?usage: bench/server/server-at.sh REVISION}
here=$(cd "$(dirname "$0")" && pwd)
build=$(BUILD_AT_OPTIONS="-DVANTRO_BUILD_BENCH=OFF" "$here/../common/build-at.sh" "$rev" build vantro-server)
echo "$build/server/vantro-server"

#!/usr/bin/env bash
# Builds vantro-server (Release) as it was at a git revision, in a folder of its own below the
# checkout, and prints the program's path: the "before" of a side-by-side benchmark.
#   VANTRO_BENCH_BEFORE_SERVER=$(bench/server/server-at.sh main) make bench
set -euo pipefail
rev=${1:?usage: bench/server/server-at.sh REVISION}
root=$(cd "$(dirname "$0")/../.." && pwd)
commit=$(git -C "$root" rev-parse --short "$rev^{commit}")
dir="$root/build-at-$commit"  # ignored, as every build-* folder
if [ ! -x "$dir/build/server/vantro-server" ]; then
  rm -rf "$dir/src"
  mkdir -p "$dir/src"
  git -C "$root" archive "$commit" | tar -x -C "$dir/src"
  cmake -S "$dir/src" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release -DVANTRO_BUILD_BENCH=OFF >&2
  cmake --build "$dir/build" -j"${JOBS:-4}" --target vantro-server >&2
fi
echo "$dir/build/server/vantro-server"

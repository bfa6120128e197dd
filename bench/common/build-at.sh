#!/usr/bin/env bash
# Builds targets of this checkout as it was at a git revision, in Release, in a folder of its
# own below the checkout (kept, so the next run builds nothing), and prints the build folder:
# the "before" of a side-by-side benchmark.
#   bench/common/build-at.sh REVISION KIND TARGET...
# KIND names the build folder inside build-at-<commit>/, one per set of cmake options (given
# in BUILD_AT_OPTIONS); JOBS (4) compile jobs.
set -euo pipefail
rev=${1:?usage: bench/common/build-at.sh REVISION KIND TARGET...}
kind=${2:?usage: bench/common/build-at.sh REVISION KIND TARGET...}
shift 2
[ $# -gt 0 ] || { echo "build-at: no target given" >&2; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
commit=$(git -C "$root" rev-parse --short "$rev^{commit}")
dir="$root/build-at-$commit"  # ignored, as every build-* folder
build="$dir/$kind"
stamp="$build/.built-$(echo "$*" | tr ' /' '__')"
if [ ! -f "$stamp" ]; then
  # A commit's files never change: unpacked once, whichever build comes first.
  if [ ! -f "$dir/src/CMakeLists.txt" ]; then
    rm -rf "$dir/src"
    mkdir -p "$dir/src"
    git -C "$root" archive "$commit" | tar -x -C "$dir/src"
  fi
  # shellcheck disable=SC2086 # the options are words
  cmake -S "$dir/src" -B "$build" -DCMAKE_BUILD_TYPE=Release ${BUILD_AT_OPTIONS:-} >&2
  cmake --build "$build" -j"${JOBS:-4}" --target "$@" >&2
  touch "$stamp"
fi
echo "$build"

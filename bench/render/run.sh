#!/usr/bin/env bash
# The whole frame of each theme whose background turns, on one core: this build's
# bench_render beside an earlier revision's (main's unless VANTRO_BENCH_RENDER_BEFORE names
# another), both in Release, side by side in one run (compare-builds.sh), as ratios; then
# whether the worst theme is under 3 ms.
#   bench/render/run.sh <build-dir>
# The earlier build is made once, in build-at-<commit>/render below the checkout.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
before=${VANTRO_BENCH_RENDER_BEFORE:-main}
target_ms=3

[ -x "$build/bench/render/bench_render" ] || { echo "render bench: skipped, $build/bench/render/bench_render is not built"; exit 0; }
[ -d "$build/assets" ] || { echo "render bench: skipped, $build/assets is missing (build vantro_assets)"; exit 0; }
if ! git -C "$root" rev-parse -q --verify "$before^{commit}" >/dev/null 2>&1; then
  echo "render bench: skipped the side-by-side, '$before' is not a revision of $root"
  exit 0
fi
if [ "$(grep -c '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt" 2>/dev/null)" != 1 ]; then
  echo "render bench: note, $build is not a Release build; the ratios compare it with a Release one"
fi
echo "render bench: building $before's bench_render (Release, once)"
if ! other=$(BUILD_AT_OPTIONS="-DVANTRO_BUILD_TESTS=OFF" "$root/bench/common/build-at.sh" "$before" render bench_render 2>"$build/render-bench-before.log"); then
  echo "render bench: skipped the side-by-side, $before's bench_render did not build (see $build/render-bench-before.log)"
  exit 0
fi
# The same pictures for both: this build's.
rm -rf "$other/assets"
cp -a "$build/assets" "$other/assets"

echo "whole frame, 540x960, one core (bench_render's BM_DrawRunningGameOffscreen/<theme>/1/0/1): $before = other, this build = this"
table=$("$here/compare-builds.sh" "$other" "$build")
echo "$table" | sed -e 's|BM_DrawRunningGameOffscreen/2/1/0/1|Hearts  |' -e 's|BM_DrawRunningGameOffscreen/3/1/0/1|Lollipop|' \
  -e 's|BM_DrawRunningGameOffscreen/4/1/0/1|Planets |'
echo "$table" | awk -v t="$target_ms" 'NR > 1 && NF >= 7 {
    if ($3 > worst) { worst = $3; name = $1; fastest = $6 }
  } END {
    if (worst == "") { print "render bench: no figures"; exit }
    sub(/BM_DrawRunningGameOffscreen\/2\/1\/0\/1/, "Hearts", name); sub(/BM_DrawRunningGameOffscreen\/3\/1\/0\/1/, "Lollipop", name)
    sub(/BM_DrawRunningGameOffscreen\/4\/1\/0\/1/, "Planets", name)
    printf "worst theme on one core: %s, median %.3f ms, fastest %.3f ms: %s %d ms\n", name, worst, fastest, (worst < t ? "under" : "NOT under"), t
  }'

#!/usr/bin/env bash
# The whole frame of each theme whose background turns, drawn on one core, by this build's
# bench_render and another build's (main's, say), side by side: both run at once, each on a
# core of its own (swapped every round), for ROUNDS rounds of three runs each, so both see
# the same load on a shared machine; prints each one's median and fastest run and the
# ratios of both (the fastest is the least disturbed by other work). Usage: compare-builds.sh OTHER_BUILD [THIS_BUILD] (ROUNDS=3 by default).
set -euo pipefail
other=${1:?usage: compare-builds.sh OTHER_BUILD [THIS_BUILD]}
root=$(cd "$(dirname "$0")/../.." && pwd)
this=${2:-$root/build}
rounds=${ROUNDS:-3}
filter=${FILTER:-'BM_DrawRunningGameOffscreen/[234]/1/0/1/'}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for b in "$other" "$this"; do
  [ -x "$b/bench/render/bench_render" ] || { echo "compare-builds: $b/bench/render/bench_render is missing" >&2; exit 1; }
done
# Two cores this process may use, far apart in the list.
cores=($(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' | awk -F- '{ if (NF == 2) for (i = $1; i <= $2; i++) print i; else print $1 }'))
[ ${#cores[@]} -ge 2 ] || { echo "compare-builds: needs two usable cores" >&2; exit 1; }
first=${cores[0]} second=${cores[$((${#cores[@]} - 1))]}
# One line per benchmark and round: name, CPU milliseconds. The benchmark keeps to the core
# it starts on.
run() {
  taskset -c "$2" "$1/bench/render/bench_render" --benchmark_filter="$filter" --benchmark_min_time=0.3s --benchmark_repetitions=3 \
    --benchmark_format=csv 2>/dev/null \
    | awk -F, '/^"BM_/ && !/_(mean|median|stddev|cv)"/ { gsub(/"/, "", $1); sub(/\/min_time.*/, "", $1); sub(/\/repeats.*/, "", $1); print $1, $4 }'
}
for ((i = 0; i < rounds; i++)); do
  if ((i % 2 == 0)); then a=$first b=$second; else a=$second b=$first; fi
  run "$other" "$a" >>"$work/other" &
  run "$this" "$b" >>"$work/this" &
  wait
done
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
fastest() { sort -n | head -1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { print b / a }'; }
printf '%-36s %9s %9s %6s   %9s %9s %6s\n' "CPU ms, one frame" "other" "this" ratio "fastest" "fastest" ratio
for name in $(awk '{ print $1 }' "$work/this" | sort -u); do
  of() { awk -v n="$name" '$1 == n { print $2 }' "$1"; }
  a=$(of "$work/other" | median) b=$(of "$work/this" | median)
  fa=$(of "$work/other" | fastest) fb=$(of "$work/this" | fastest)
  printf '%-36s %9.3f %9.3f %6.2f   %9.3f %9.3f %6.2f\n' "$name" "$a" "$b" "$(ratio "$a" "$b")" "$fa" "$fb" "$(ratio "$fa" "$fb")"
done

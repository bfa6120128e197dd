#!/usr/bin/env bash
# Score reports ("logupd") of players whose password was already verified once, on SQLite:
# one vantro-server remembering verified digests beside one hashing every report, in one run.
#   bench/server/reports.sh <build-dir>   (run by run.sh after the ranking benchmark)
# Settings: VANTRO_BENCH_ACCOUNTS (1000000), VANTRO_BENCH_SECONDS (5 per run),
# VANTRO_BENCH_ROUNDS (3, alternated; medians reported).
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
accounts=${VANTRO_BENCH_ACCOUNTS:-1000000}
seconds=${VANTRO_BENCH_SECONDS:-5}
rounds=${VANTRO_BENCH_ROUNDS:-3}
players=200
conns=64
tool="$build/bench/server/server-bench-tool"
server="$build/server/vantro-server"
for t in wrk curl; do
  command -v "$t" >/dev/null || { echo "reports bench: $t missing (scripts/setup --bench)"; exit 0; }
done
[ -x "$tool" ] && [ -x "$server" ] || { echo "reports bench: build $build first"; exit 0; }

work=$(mktemp -d /tmp/vantro-reports.XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
. "$here/common.sh"

(umask 077 && head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' > "$work/salt")
sqlite_db=$(seeded_sqlite)

# Each server writes its own copy; the rate limits are lifted, every report is let in.
start_server() {  # name extra-args...; the port in ${name}_port
  local name=$1 port; shift
  port=$(free_port)
  printf -v "${name}_port" '%s' "$port"
  cp "$sqlite_db" "$work/$name.db"
  "$server" --listen "127.0.0.1:$port" --db "sqlite:$work/$name.db" --salt-file "$work/salt" --no-access-log \
    --logins-per-minute 1000000000 --account-logins-per-minute 1000000000 "$@" >"$work/server-$name.log" 2>&1 &
  pids+=($!)
  wait_http "http://127.0.0.1:$port/healthz"
}
echo "starting two vantro-servers on copies of the SQLite store"
start_server hashing --verified-digests 0
start_server cached

: > "$work/paths.txt"
for i in $(seq 1 $players); do
  "$tool" url logupd --user "player$(( (i * accounts) / players ))" --salt-file "$work/salt" >> "$work/paths.txt"
done
echo "verifying $players players once on the remembering server"
xargs -P 4 -I{} curl -fs -o /dev/null "http://127.0.0.1:$cached_port{}" < "$work/paths.txt"

median() { sort -g | awk '{a[NR]=$1} END {if (NR == 0) print "n/a"; else print a[int((NR + 1) / 2)]}'; }
declare -A runs
for round in $(seq 1 "$rounds"); do
  echo "round $round of $rounds"
  for side in hashing cached; do
    port=${side}_port
    rps=$(wrk -t4 -c$conns -d"${seconds}s" -s "$here/paths.lua" "http://127.0.0.1:${!port}" -- "$work/paths.txt" 2>/dev/null |
      awk '/^Requests\/sec/ {print $2}')
    runs[$side]="${runs[$side]:-} $rps"
  done
done
med() { echo ${runs[$1]:-} | tr ' ' '\n' | grep -v '^$' | median; }
refused=$(grep -c "refused" "$work/server-cached.log" || true)

cat <<TABLE

Score reports of $players players verified before, one vantro-server process on SQLite ($accounts accounts),
wrk -t4 -c$conns, $rounds alternated rounds of ${seconds}s, medians; rate limits lifted:

| server                                   | reports/s | ratio |
|------------------------------------------|-----------|-------|
| every report hashed (--verified-digests 0) | $(med hashing) | 1.00 |
| verified digests remembered (default)    | $(med cached) | $(ratio "$(med cached)" "$(med hashing)") |

(log lines refusing a report on the remembering server: $refused)
TABLE

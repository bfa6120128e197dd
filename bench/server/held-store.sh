#!/usr/bin/env bash
# A held store: another client locks the accounts table of a PostgreSQL store while rankings
# the cache misses arrive. How fast the requests that need no store read are answered
# meanwhile, and when the held ones are; then a signup of a taken name while a flood of new
# signups keeps every hash busy. Two vantro-servers side by side in one run when
# VANTRO_BENCH_BEFORE_SERVER names an earlier build's (from server-at.sh), else this build alone.
#   bench/server/held-store.sh <build-dir>   (run by run.sh)
# Settings: VANTRO_BENCH_SECONDS (3 per measurement), VANTRO_BENCH_ROUNDS (3, alternated; medians).
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
seconds=${VANTRO_BENCH_SECONDS:-3}
rounds=${VANTRO_BENCH_ROUNDS:-3}
accounts=1000
tool="$build/bench/server/server-bench-tool"
server="$build/server/vantro-server"
before_server=${VANTRO_BENCH_BEFORE_SERVER:-}
for t in hey wrk curl psql; do
  command -v "$t" >/dev/null || { echo "held-store bench: $t missing (scripts/setup --bench)"; exit 0; }
done
[ -x "$tool" ] && [ -x "$server" ] || { echo "held-store bench: build $build first"; exit 0; }

work=$(mktemp -d /tmp/vantro-held.XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  stop_pg
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
. "$here/common.sh"
have_pg || { echo "held-store bench: PostgreSQL missing"; exit 0; }

(umask 077 && head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' > "$work/salt")
start_pg

sides="now"
[ -n "$before_server" ] && sides="before now"
declare -A binary=([now]="$server" [before]="$before_server")
declare -A port pid
for side in $sides; do "$tool" seed --db "$pg_url" --schema "$side" --accounts "$accounts" >/dev/null; done
# Started afresh for each round, so the same rankings miss the cache again. Two I/O threads:
# a connection stays on the thread that took it, so a read held on each thread holds every
# connection. The rate limits are lifted for the flood.
start_side() {  # side
  local side=$1
  port[$side]=$(free_port)
  "${binary[$side]}" --listen "127.0.0.1:${port[$side]}" --db "$pg_url" --pg-schema "$side" --salt-file "$work/salt" --threads 2 \
    --no-access-log --logins-per-minute 1000000000 --account-logins-per-minute 1000000000 \
    >>"$work/server-$side.log" 2>&1 &
  pid[$side]=$!
  pids+=(${pid[$side]})
  wait_http "http://127.0.0.1:${port[$side]}/healthz"
}
stop_side() { kill "${pid[$1]}" 2>/dev/null || true; wait "${pid[$1]}" 2>/dev/null || true; }

version_path="/versioncheck/mobile.php?appid=com.vantro.wheel&appver=1.0.0.0&unique=bench"
cached_path=$("$tool" url ranking --lbt scores --for month)
taken_path=$("$tool" url signup --prefix player --count 1)  # player1 is seeded

median() { sort -g | awk '{a[NR]=$1} END {if (NR == 0) print "n/a"; else print a[int((NR + 1) / 2)]}'; }
declare -A runs
add() { runs[$1]="${runs[$1]:-} $2"; }
med() { echo ${runs[$1]:-} | tr ' ' '\n' | grep -v '^$' | median; }
# Nearest-rank percentile in ms of a `hey -o csv` run's answers of `status`; a request that
# got none (hey's own timeout) is not in it, so the count is reported beside.
hey_ms() {  # csv-file p status
  awk -F, -v s="${3:-200}" 'NR > 1 && $7 == s {print $1}' "$1" | sort -g |
    awk -v p="$2" '{a[NR] = $1} END {if (NR == 0) {print "n/a"; exit} i = int((p * NR + 99) / 100); printf "%.2f", a[i] * 1000}'
}
answered() { awk -F, -v s="${2:-200}" 'NR > 1 && $7 == s' "$1" | wc -l; }
lock_seconds=$(( 2 * seconds + 8 ))

for round in $(seq 1 "$rounds"); do
  echo "round $round of $rounds"
  order=$sides; [ $((round % 2)) -eq 0 ] && order=$(echo "$sides" | tr ' ' '\n' | tac | tr '\n' ' ')
  for side in $sides; do
    start_side "$side"
    curl -fs -o /dev/null "http://127.0.0.1:${port[$side]}$cached_path"
  done
  # Three rankings not asked for since the start, on each server, while the accounts are locked.
  for side in $sides; do
    as_pg psql -q -h 127.0.0.1 -p "$pg_port" -U postgres bench \
      -c "BEGIN; LOCK TABLE \"$side\".accounts IN ACCESS EXCLUSIVE MODE; SELECT pg_sleep($lock_seconds); COMMIT;" >/dev/null &
    pids+=($!)
  done
  sleep 0.5
  for side in $sides; do
    for lbt in scores richest players; do
      path=$("$tool" url ranking --lbt "$lbt" --for all)
      ( curl -s -o /dev/null -w '%{http_code} %{time_total}\n' -m $(( lock_seconds + 5 )) "http://127.0.0.1:${port[$side]}$path" \
          >> "$work/held-$side.txt" ) &
      pids+=($!)
    done
  done
  sleep 0.5
  for side in $order; do
    hey -z "${seconds}s" -c 4 -q 50 -t 2 -o csv "http://127.0.0.1:${port[$side]}$version_path" > "$work/other.csv" 2>/dev/null || true
    add "${side}_p50" "$(hey_ms "$work/other.csv" 50)"
    add "${side}_p99" "$(hey_ms "$work/other.csv" 99)"
    add "${side}_ok" "$(answered "$work/other.csv")"
  done
  wait_started=$(date +%s)
  while [ $(( $(date +%s) - wait_started )) -lt $(( lock_seconds + 10 )) ]; do
    [ "$(cat "$work"/held-*.txt 2>/dev/null | wc -l)" -ge $(( 3 * round * $(echo $sides | wc -w) )) ] && break
    sleep 0.2
  done
  for side in $sides; do stop_side "$side"; done
done

# Nothing held: the cached ranking's rate, which must not have paid for the lane.
for side in $sides; do start_side "$side"; curl -fs -o /dev/null "http://127.0.0.1:${port[$side]}$cached_path"; done
for round in $(seq 1 "$rounds"); do
  for side in $sides; do
    add "${side}_rps" "$(wrk -t2 -c16 -d"${seconds}s" "http://127.0.0.1:${port[$side]}$cached_path" 2>/dev/null | awk '/^Requests\/sec/ {print $2}')"
  done
done

# A taken name while every hash is busy with a flood of new names (wrk -t1 -c32).
for round in $(seq 1 "$rounds"); do
  for side in $sides; do
    "$tool" url signup --prefix "flood$round$side" --count 2000 > "$work/flood-paths.txt"
    wrk -t1 -c32 -d"$((seconds + 2))s" -s "$here/paths.lua" "http://127.0.0.1:${port[$side]}" -- "$work/flood-paths.txt" >/dev/null 2>&1 &
    flood=$!
    sleep 1
    hey -z "${seconds}s" -c 2 -q 10 -t 10 -o csv "http://127.0.0.1:${port[$side]}$taken_path" > "$work/taken.csv" 2>/dev/null || true
    wait $flood || true
    add "${side}_taken_p50" "$(hey_ms "$work/taken.csv" 50)"
    add "${side}_taken_p99" "$(hey_ms "$work/taken.csv" 99)"
    add "${side}_taken_ok" "$(answered "$work/taken.csv")"
  done
done

held_summary() {  # side: "answered 503 | 200 | none, slowest s"
  awk '{n[$1]++; if ($2 > max) max = $2} END {printf "%d x 503, %d x 200, %d unanswered; slowest %.1f s", n["503"], n["200"], n["000"], max}' \
    "$work/held-$1.txt"
}
cat <<TABLE

A held PostgreSQL store: the accounts table locked by another client for ${lock_seconds}s while three rankings the
cache misses arrive; meanwhile the version check at 200/s (hey -c4 -q50, 2 s timeout), ${seconds}s per side,
$rounds alternated rounds, medians; --threads 2.

| server | version checks answered | p50 ms | p99 ms | held rankings (all rounds) |
|--------|-------------------------|--------|--------|----------------------------|
TABLE
for side in $sides; do
  label="this build"; [ "$side" = before ] && label="$before_server"
  echo "| $label | $(med "${side}_ok") | $(med "${side}_p50") | $(med "${side}_p99") | $(held_summary "$side") |"
done
echo
echo "Nothing held, a cached ranking (wrk -t2 -c16, ${seconds}s, medians):"
for side in $sides; do
  label="this build"; [ "$side" = before ] && label="$before_server"
  echo "- $label: $(med "${side}_rps") req/s"
done
cat <<TABLE

A signup of a taken name at 20/s (hey -c2 -q10) while wrk -t1 -c32 sends signups of new names (each a hash):

| server | answered | p50 ms | p99 ms |
|--------|----------|--------|--------|
TABLE
for side in $sides; do
  label="this build"; [ "$side" = before ] && label="$before_server"
  echo "| $label | $(med "${side}_taken_ok") | $(med "${side}_taken_p50") | $(med "${side}_taken_p99") |"
done
if [ -n "$before_server" ]; then
  echo
  echo "while held, version checks answered: this build $(med now_ok), the other $(med before_ok) (p99 the other / this build: $(ratio "$(med before_p99)" "$(med now_p99)"), n/a when it answered none);" \
    "taken-name signup p50 $(ratio "$(med before_taken_p50)" "$(med now_taken_p50)"), p99 $(ratio "$(med before_taken_p99)" "$(med now_taken_p99)");" \
    "cached ranking rate, this build / the other: $(ratio "$(med now_rps)" "$(med before_rps)")"
fi

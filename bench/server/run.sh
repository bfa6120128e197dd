#!/usr/bin/env bash
# Load test of vantro-server's ranking endpoint with a million accounts, on SQLite and on
# PostgreSQL, beside nginx serving a static file of the same size (the ceiling of the HTTP
# stack on this machine). Prints one table.
#   bench/server/run.sh <build-dir>
# Settings: VANTRO_BENCH_ACCOUNTS (1000000), VANTRO_BENCH_SECONDS (5 per run),
# VANTRO_BENCH_ROUNDS (3, alternated; medians reported), VANTRO_BENCH_RATE (5000 req/s for
# the fixed-rate latency runs).
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
accounts=${VANTRO_BENCH_ACCOUNTS:-1000000}
seconds=${VANTRO_BENCH_SECONDS:-5}
rounds=${VANTRO_BENCH_ROUNDS:-3}
rate=${VANTRO_BENCH_RATE:-5000}
conns=64
tool="$build/bench/server/server-bench-tool"
server="$build/server/vantro-server"

for t in wrk hey nginx curl; do
  command -v "$t" >/dev/null || [ -x "/usr/sbin/$t" ] || { echo "server bench: $t missing (scripts/setup --bench)"; exit 0; }
done
[ -x "$tool" ] && [ -x "$server" ] || { echo "server bench: build $build first"; exit 0; }

work=$(mktemp -d /tmp/vantro-bench.XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -f "$work/nginx.pid" ] && kill "$(cat "$work/nginx.pid")" 2>/dev/null || true
  stop_pg
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

. "$here/common.sh"

(umask 077 && head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' > "$work/salt")

# --- stores with a million accounts -----------------------------------------------------
mkdir -p "$build/bench-data"
sqlite_db=$(seeded_sqlite)
pg_url=""
if have_pg; then
  start_pg -c shared_buffers=512MB -c max_connections=200
  echo "seeding PostgreSQL with $accounts accounts"
  "$tool" seed --db "$pg_url" --accounts "$accounts"
fi

start_server() {  # db port extra-args...
  local db=$1 port=$2; shift 2
  "$server" --listen "127.0.0.1:$port" --db "$db" --salt-file "$work/salt" "$@" >"$work/server-$port.log" 2>&1 &
  pids+=($!)
  wait_http "http://127.0.0.1:$port/healthz"
}

sqlite_port=$(free_port)
echo "starting vantro-server on SQLite (reads the rankings into memory first)"
start_server "sqlite:$sqlite_db" "$sqlite_port"
pg_port_srv=""
if [ -n "$pg_url" ]; then
  pg_port_srv=$(free_port)
  echo "starting vantro-server on PostgreSQL"
  start_server "$pg_url" "$pg_port_srv" --db-connections 32
fi
flood_port=$(free_port)   # every login hashes here: the rate limits are lifted
start_server "sqlite:$sqlite_db" "$flood_port" --logins-per-minute 1000000000 --account-logins-per-minute 1000000000 \
  --verified-digests 0

# --- requests ------------------------------------------------------------------------------
ranking_path=$("$tool" url ranking --ref 120000)
: > "$work/ranking-paths.txt"
for ref in 0 1000 60000 120000 249000; do "$tool" url ranking --ref "$ref" >> "$work/ranking-paths.txt"; done
: > "$work/logupd-paths.txt"
for i in $(seq 1 200); do "$tool" url logupd --user "player$((i * 4999))" --salt-file "$work/salt" >> "$work/logupd-paths.txt"; done
first_path=$("$tool" url ranking --ref 1000000000)
last_path=$("$tool" url ranking --ref -1)

curl -fs "http://127.0.0.1:$sqlite_port$ranking_path" > "$work/reply.json"
reply_bytes=$(wc -c < "$work/reply.json")

# --- nginx with a static file of the same size ------------------------------------------
mkdir -p "$work/www/activate"
cp "$work/reply.json" "$work/www/activate/lb.json"
nginx_port=$(free_port)
start_nginx "$nginx_port"
wait_http "http://127.0.0.1:$nginx_port/activate/lb.json"
nginx_url="http://127.0.0.1:$nginx_port/activate/lb.json"

# --- measuring -------------------------------------------------------------------------------
wrk_rps() {  # url [wrk args...]
  local url=$1; shift
  wrk -t4 -c$conns -d"${seconds}s" "$@" "$url" 2>/dev/null | awk '/^Requests\/sec/ {print $2}'
}
wrk_paths_rps() {  # base paths-file [wrk args...]
  local base=$1 file=$2; shift 2
  wrk -t4 -c$conns -d"${seconds}s" "$@" -s "$here/paths.lua" "$base" -- "$file" 2>/dev/null | awk '/^Requests\/sec/ {print $2}'
}
median() { sort -g | awk '{a[NR]=$1} END {if (NR == 0) print "n/a"; else print a[int((NR + 1) / 2)]}'; }
declare -A runs
add() { runs[$1]="${runs[$1]:-} $2"; }
med() { echo ${runs[$1]:-} | tr ' ' '\n' | grep -v '^$' | median; }

sqlite_url="http://127.0.0.1:$sqlite_port$ranking_path"
pg_url_srv=""; [ -n "$pg_port_srv" ] && pg_url_srv="http://127.0.0.1:$pg_port_srv$ranking_path"
for round in $(seq 1 "$rounds"); do
  echo "round $round of $rounds"
  # Shares are taken within a round, each server right after nginx: a machine whose load
  # changes from one minute to the next then moves both sides of a ratio alike.
  n_rps=$(wrk_paths_rps "http://127.0.0.1:$nginx_port" "$work/ranking-paths.txt"); add nginx_rps "$n_rps"
  s_rps=$(wrk_paths_rps "http://127.0.0.1:$sqlite_port" "$work/ranking-paths.txt"); add sqlite_rps "$s_rps"
  add sqlite_share "$(ratio "$s_rps" "$n_rps")"
  if [ -n "$pg_url_srv" ]; then
    n_rps=$(wrk_paths_rps "http://127.0.0.1:$nginx_port" "$work/ranking-paths.txt"); add nginx_rps "$n_rps"
    p_rps=$(wrk_paths_rps "http://127.0.0.1:$pg_port_srv" "$work/ranking-paths.txt"); add pg_rps "$p_rps"
    add pg_share "$(ratio "$p_rps" "$n_rps")"
  fi
  add sqlite_close_rps "$(wrk_rps "$sqlite_url" -H 'Connection: close')"
  [ -n "$pg_url_srv" ] && add pg_close_rps "$(wrk_rps "$pg_url_srv" -H 'Connection: close')"
  add nginx_p99 "$(hey_p99 "$nginx_url")"
  add sqlite_p99 "$(hey_p99 "$sqlite_url")"
  [ -n "$pg_url_srv" ] && add pg_p99 "$(hey_p99 "$pg_url_srv")"
  add static_p99 "$(hey_p99 "http://127.0.0.1:$sqlite_port/mobile/privacy-vantro.html")"
  add first_p99 "$(hey_p99 "http://127.0.0.1:$sqlite_port$first_path")"
  add last_p99 "$(hey_p99 "http://127.0.0.1:$sqlite_port$last_path")"
  # A login flood beside the fixed-rate ranking queries: first with the normal limits (the
  # flood is answered 429 once an address has used its burst), then with every login hashing.
  for target in limited hashing; do
    port=$sqlite_port; [ $target = hashing ] && port=$flood_port
    add "${target}_quiet_p99" "$(hey_p99 "http://127.0.0.1:$port$ranking_path")"
    wrk -t4 -c$conns -d"$((seconds + 2))s" -s "$here/paths.lua" "http://127.0.0.1:$port" -- "$work/logupd-paths.txt" \
      > "$work/flood-$target.txt" 2>/dev/null &
    flood=$!
    sleep 1
    add "${target}_flood_p99" "$(hey_p99 "http://127.0.0.1:$port$ranking_path")"
    wait $flood || true
    add "${target}_flood_rps" "$(awk '/^Requests\/sec/ {print $2}' "$work/flood-$target.txt")"
  done
done

place_sqlite=$("$tool" placecost --db "sqlite:$sqlite_db")
place_pg="n/a"; [ -n "$pg_url" ] && place_pg=$("$tool" placecost --db "$pg_url")
top_sqlite=$("$tool" topcost --db "sqlite:$sqlite_db")
top_pg="n/a"; [ -n "$pg_url" ] && top_pg=$("$tool" topcost --db "$pg_url")
field() { echo "$1" | tr ' ' '\n' | awk -F= -v k="$2" '$1 == k {print $2}'; }

cat <<TABLE

vantro-server, ranking endpoint /activate/lb.php ("scores", "month", "all", 20 rows; reply $reply_bytes bytes),
$accounts accounts; $rounds alternated rounds of ${seconds}s, medians; wrk -t4 -c$conns; hey -c$conns at $rate req/s.

| measure                                         | nginx static | SQLite | PostgreSQL |
|-------------------------------------------------|--------------|--------|------------|
| requests/s, keep-alive (wrk)                    | $(med nginx_rps) | $(med sqlite_rps) | $(med pg_rps) |
| share of nginx's rate (median of the rounds' shares) | 1.00 | $(med sqlite_share) | $(med pg_share) |
| p99 ms at $rate req/s (hey -q)                  | $(med nginx_p99) | $(med sqlite_p99) | $(med pg_p99) |
| p99 ms of a static page from vantro-server     | | $(med static_p99) | |
| requests/s without keep-alive                   | | $(med sqlite_close_rps) | $(med pg_close_rps) |
| keep-alive speed-up                             | | $(ratio "$(med sqlite_rps)" "$(med sqlite_close_rps)") | $(ratio "$(med pg_rps)" "$(med pg_close_rps)") |
| place of the last vs the first player (in process, ns) | | $(field "$place_sqlite" last_ns) / $(field "$place_sqlite" first_ns) = $(field "$place_sqlite" ratio) | $(field "$place_pg" last_ns) / $(field "$place_pg" first_ns) = $(field "$place_pg" ratio) |
| p99 ms asking the last vs the first place (HTTP) | | $(med last_p99) / $(med first_p99) = $(ratio "$(med last_p99)" "$(med first_p99)") | |

Login flood (wrk -c$conns on /activate/mobile_account.php) beside the fixed-rate ranking queries, SQLite:

| flood                                   | flood req/s | ranking p99 ms quiet | ranking p99 ms flooded | ratio |
|-----------------------------------------|-------------|----------------------|------------------------|-------|
| normal rate limits (most answered 429)  | $(med limited_flood_rps) | $(med limited_quiet_p99) | $(med limited_flood_p99) | $(ratio "$(med limited_flood_p99)" "$(med limited_quiet_p99)") |
| limits lifted (every login hashes)      | $(med hashing_flood_rps) | $(med hashing_quiet_p99) | $(med hashing_flood_p99) | $(ratio "$(med hashing_flood_p99)" "$(med hashing_quiet_p99)") |
TABLE

cat <<TABLE

Top 100 rows in process, ms: the store's filtered ORDER BY ... LIMIT against ids from the ranking index read by id
(medians of 3); the index's start-up against reading its feed alone; the first report of an unseen account:

| measure                                        | SQLite | PostgreSQL |
|------------------------------------------------|--------|------------|
| "today" just after midnight (nobody yet): store / index | $(field "$top_sqlite" empty_store_ms) / $(field "$top_sqlite" empty_index_ms) | $(field "$top_pg" empty_store_ms) / $(field "$top_pg" empty_index_ms) |
| "today" (a sixtieth of the accounts): store / index = ratio | $(field "$top_sqlite" today_store_ms) / $(field "$top_sqlite" today_index_ms) = $(field "$top_sqlite" today_ratio) | $(field "$top_pg" today_store_ms) / $(field "$top_pg" today_index_ms) = $(field "$top_pg" today_ratio) |
| all time: store / index = ratio                 | $(field "$top_sqlite" all_store_ms) / $(field "$top_sqlite" all_index_ms) = $(field "$top_sqlite" all_ratio) | $(field "$top_pg" all_store_ms) / $(field "$top_pg" all_index_ms) = $(field "$top_pg" all_ratio) |
| index start-up / reading the feed alone, ms     | $(field "$top_sqlite" load_ms) / $(field "$top_sqlite" feed_ms) = $(field "$top_sqlite" load_per_feed) | $(field "$top_pg" load_ms) / $(field "$top_pg" feed_ms) = $(field "$top_pg" load_per_feed) |
| first report of an account past the loaded ones, ms | $(field "$top_sqlite" grow_ms) | $(field "$top_pg" grow_ms) |
TABLE

"$here/reports.sh" "$build"
"$here/hostile.sh" "$build"
"$here/held-store.sh" "$build"

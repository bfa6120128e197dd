#!/usr/bin/env bash
# vantro-server under hostile and crowded clients, beside nginx serving a static file of the
# same size as the ranking reply, in one run. All on 127.0.0.1, bounded in count and time.
#   bench/server/hostile.sh <build-dir>   (run by run.sh after the ranking benchmark)
# Settings: VANTRO_BENCH_ACCOUNTS (1000000), VANTRO_BENCH_SECONDS (5), VANTRO_BENCH_RATE (5000),
# VANTRO_BENCH_SLOW (10000 slow connections).
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
accounts=${VANTRO_BENCH_ACCOUNTS:-1000000}
seconds=${VANTRO_BENCH_SECONDS:-5}
rate=${VANTRO_BENCH_RATE:-5000}
slow_count=${VANTRO_BENCH_SLOW:-10000}
conns=64
tool="$build/bench/server/server-bench-tool"
clients="$build/bench/server/server-load-clients"
server="$build/server/vantro-server"
for t in hey nginx curl; do
  command -v "$t" >/dev/null || [ -x "/usr/sbin/$t" ] || { echo "hostile bench: $t missing (scripts/setup --bench)"; exit 0; }
done
[ -x "$clients" ] && [ -x "$server" ] || { echo "hostile bench: build $build first"; exit 0; }

work=$(mktemp -d /tmp/vantro-hostile.XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -f "$work/nginx.pid" ] && kill "$(cat "$work/nginx.pid")" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
. "$here/common.sh"
ulimit -n "$(ulimit -Hn)"

(umask 077 && head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' > "$work/salt")
sqlite_db=$(seeded_sqlite)
# The signup flood writes: it gets a copy, the seeded file stays as it was.
cp "$sqlite_db" "$work/accounts.db"

port=$(free_port)
"$server" --listen "127.0.0.1:$port" --db "sqlite:$work/accounts.db" --salt-file "$work/salt" --no-access-log \
  >"$work/server.log" 2>&1 &
server_pid=$!
pids+=($server_pid)
wait_http "http://127.0.0.1:$port/healthz"
ranking_url="http://127.0.0.1:$port$("$tool" url ranking --ref 120000)"
curl -fs "$ranking_url" > "$work/reply.json"
mkdir -p "$work/www/activate"
cp "$work/reply.json" "$work/www/activate/lb.json"
nginx_port=$(free_port)
start_nginx "$nginx_port"
nginx_url="http://127.0.0.1:$nginx_port/activate/lb.json"
wait_http "$nginx_url"
nginx_pid=$(cat "$work/nginx.pid")

declare -A fig
for side in vantro nginx; do
  if [ $side = vantro ]; then p=$port; url=$ranking_url; pid=$server_pid; else p=$nginx_port; url=$nginx_url; pid=$nginx_pid; fi
  echo "$side: $slow_count slow connections from 127.0.0.2"
  fig[${side}_quiet_p99]=$(hey_p99 "$url")
  before=$(rss_kb "$pid")
  "$clients" slow --port "$p" --from 127.0.0.2 --count "$slow_count" --seconds $((seconds + 6)) > "$work/slow-$side.txt" &
  slow=$!
  sleep 4
  fig[${side}_slow_p99]=$(hey_p99 "$url")
  fig[${side}_slow_rss_mb]=$(( ($(rss_kb "$pid") - before) / 1024 ))
  wait $slow || true

  echo "$side: 1000 connects at once"
  sleep 1
  "$clients" connects --port "$p" --count 1000 > "$work/connects-$side.txt"
  fig[${side}_connects]=$(cat "$work/connects-$side.txt")

  echo "$side: header flood, 8 connections x 160 MB"
  idle=$(rss_kb "$pid")
  peak=$(peak_rss_while "$pid" timeout $((seconds * 6)) "$clients" headers --port "$p" --connections 8 --bytes 160000000)
  fig[${side}_flood_growth_mb]=$(( (peak - idle) / 1024 ))
  fig[${side}_flood_sent]=$(cat "$work/peak-cmd.out")
done

echo "vantro: signup flood, 20 addresses x 30 (within the per-address limits)"
"$clients" signups --port "$port" --addresses 20 --per-address 30 > "$work/signups.txt" &
flood=$!
sleep 1
signup_p99=$(hey_p99 "$ranking_url")
wait $flood || true
quiet_p99=$(hey_p99 "$ranking_url")
field() { echo "$1" | tr ' ' '\n' | awk -F= -v k="$2" '$1 == k {print $2}'; }

cat <<TABLE

vantro-server (ranking endpoint, $accounts accounts, SQLite) and nginx (the same reply as a static file),
under hostile clients on 127.0.0.1; hey -c$conns at $rate req/s for ${seconds}s.

| measure                                                    | nginx static | vantro-server | ratio |
|------------------------------------------------------------|--------------|---------------|-------|
| p99 ms, quiet                                              | ${fig[nginx_quiet_p99]} | ${fig[vantro_quiet_p99]} | $(ratio "${fig[vantro_quiet_p99]}" "${fig[nginx_quiet_p99]}") |
| p99 ms beside $slow_count slow connections from one address    | ${fig[nginx_slow_p99]} | ${fig[vantro_slow_p99]} | $(ratio "${fig[vantro_slow_p99]}" "${fig[nginx_slow_p99]}") |
| RSS growth MB while they are held                          | ${fig[nginx_slow_rss_mb]} | ${fig[vantro_slow_rss_mb]} | |
| 1000 connects at once: slowest answer ms                   | $(field "${fig[nginx_connects]}" max_ms) | $(field "${fig[vantro_connects]}" max_ms) | $(ratio "$(field "${fig[vantro_connects]}" max_ms)" "$(field "${fig[nginx_connects]}" max_ms)") |
| 1000 connects at once: waiting a second or more            | $(field "${fig[nginx_connects]}" over_1s) | $(field "${fig[vantro_connects]}" over_1s) | |
| header flood 8 x 160 MB: RSS growth MB (MB the server took) | ${fig[nginx_flood_growth_mb]} ($(field "${fig[nginx_flood_sent]}" sent_mb)) | ${fig[vantro_flood_growth_mb]} ($(field "${fig[vantro_flood_sent]}" sent_mb)) | |

Signup flood, 20 addresses x 30 signups (argon2id, interactive) beside the ranking queries:
$(cat "$work/signups.txt"); ranking p99 ms quiet $quiet_p99, flooded $signup_p99, ratio $(ratio "$signup_p99" "$quiet_p99").
TABLE

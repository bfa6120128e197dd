#!/usr/bin/env bash
# Score reports ("logupd") of players whose password was already verified once, on SQLite:
# one vantro-server remembering verified digests beside one hashing every report, in one run;
# then the latency of those reports while a signup and login flood keeps the hash pool busy.
#   bench/server/reports.sh <build-dir>   (run by run.sh after the ranking benchmark)
# Settings: VANTRO_BENCH_ACCOUNTS (1000000), VANTRO_BENCH_SECONDS (5 per run),
# VANTRO_BENCH_ROUNDS (3, alternated; medians reported), VANTRO_BENCH_BEFORE_SERVER (another
# vantro-server binary, say an earlier commit's from server-at.sh, measured beside this build's).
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
before_server=${VANTRO_BENCH_BEFORE_SERVER:-}
flood_conns=32
for t in wrk hey curl; do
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

# Each server writes its own copy; the rate limits are lifted, every report is let in. A port
# picked at random may be another program's: a server that could not bind is started again.
start_server() {  # name binary extra-args...; the port in ${name}_port
  local name=$1 binary=$2 port pid attempt; shift 2
  cp "$sqlite_db" "$work/$name.db"
  for attempt in 1 2 3; do
    port=$(free_port)
    "$binary" --listen "127.0.0.1:$port" --db "sqlite:$work/$name.db" --salt-file "$work/salt" --no-access-log \
      --logins-per-minute 1000000000 --account-logins-per-minute 1000000000 --account-failures-per-hour 1000000000 \
      "$@" >"$work/server-$name.log" 2>&1 &
    pid=$!
    for _ in $(seq 1 600); do
      if curl -fs "http://127.0.0.1:$port/healthz" >/dev/null 2>&1 && kill -0 "$pid" 2>/dev/null; then
        pids+=("$pid")
        printf -v "${name}_port" '%s' "$port"
        return 0
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "reports bench: the $name server did not start on port $port:" >&2
    tail -n 3 "$work/server-$name.log" >&2 || true
  done
  return 1
}
sides="hashing cached"
flooded="cached"
if [ -n "$before_server" ]; then
  [ -x "$before_server" ] || { echo "reports bench: VANTRO_BENCH_BEFORE_SERVER is not a program: $before_server"; exit 1; }
  sides="hashing before cached"
  flooded="before cached"
fi
echo "starting vantro-servers ($sides) on copies of the SQLite store"
start_server hashing "$server" --verified-digests 0
start_server cached "$server"
[ -n "$before_server" ] && start_server before "$before_server"

: > "$work/paths.txt"
for i in $(seq 1 $players); do
  "$tool" url logupd --user "player$(( (i * accounts) / players ))" --salt-file "$work/salt" >> "$work/paths.txt"
done
for side in $flooded; do
  echo "verifying $players players once on the $side server"
  port=${side}_port
  xargs -P 4 -I{} curl -fs -o /dev/null "http://127.0.0.1:${!port}{}" < "$work/paths.txt"
done

median() { sort -g | awk '{a[NR]=$1} END {if (NR == 0) print "n/a"; else print a[int((NR + 1) / 2)]}'; }
declare -A runs
add() { runs[$1]="${runs[$1]:-} $2"; }
med() { echo ${runs[$1]:-} | tr ' ' '\n' | grep -v '^$' | median; }
# The p-th percentile (nearest rank) in ms of the answers of a `hey -o csv` run that were 200:
# hey's own table leaves out the 99th below a hundred answers, and a flooded run has fewer.
hey_ms() {  # csv-file p
  awk -F, 'NR > 1 && $7 == 200 {print $1}' "$1" | sort -g |
    awk -v p="$2" '{a[NR] = $1} END {if (NR == 0) {print "n/a"; exit} i = int((p * NR + 99) / 100); printf "%.2f", a[i] * 1000}'
}
answered() { awk -F, 'NR > 1 && $7 == 200' "$1" | wc -l; }

# The flood: wrong passwords of other players (one verify each) between signups of new names
# (one hash each), sent by one wrk thread so every signup name is new.
: > "$work/wrong.txt"
for i in $(seq 1 300); do
  "$tool" url logupd --user "player$(( (i * accounts) / 300 + 1 ))" --password "not-the-password" --salt-file "$work/salt" >> "$work/wrong.txt"
done
remembered=$(head -n 1 "$work/paths.txt")
flood_at() {  # side round: wrk's output in $work/flood.txt
  "$tool" url signup --prefix "flood$2$1x" --count 300 > "$work/signups.txt"
  paste -d '\n' "$work/wrong.txt" "$work/signups.txt" > "$work/flood-paths.txt"
  local port=${1}_port
  wrk -t1 -c$flood_conns -d"$((seconds + 2))s" -s "$here/paths.lua" "http://127.0.0.1:${!port}" -- "$work/flood-paths.txt" \
    > "$work/flood.txt" 2>/dev/null
}

for round in $(seq 1 "$rounds"); do
  echo "round $round of $rounds"
  for side in $sides; do
    port=${side}_port
    rps=$(wrk -t4 -c$conns -d"${seconds}s" -s "$here/paths.lua" "http://127.0.0.1:${!port}" -- "$work/paths.txt" 2>/dev/null |
      awk '/^Requests\/sec/ {print $2}')
    add "$side" "$rps"
  done
  # One player's remembered report at 100 reports/s, alone and then beside the flood.
  for side in $flooded; do
    port=${side}_port
    hey -z "${seconds}s" -c 4 -q 25 -o csv "http://127.0.0.1:${!port}$remembered" > "$work/quiet.txt" 2>/dev/null || true
    add "${side}_quiet_p50" "$(hey_ms "$work/quiet.txt" 50)"
    add "${side}_quiet_p99" "$(hey_ms "$work/quiet.txt" 99)"
    flood_at "$side" "$round" &
    flood=$!
    sleep 1
    hey -z "${seconds}s" -c 4 -q 25 -o csv "http://127.0.0.1:${!port}$remembered" > "$work/flooded.txt" 2>/dev/null || true
    wait $flood || true
    add "${side}_flood_p50" "$(hey_ms "$work/flooded.txt" 50)"
    add "${side}_flood_p99" "$(hey_ms "$work/flooded.txt" 99)"
    add "${side}_flood_rps" "$(awk '/^Requests\/sec/ {print $2}' "$work/flood.txt")"
    add "${side}_flood_ok" "$(answered "$work/flooded.txt")"
  done
done
refused=$(grep -c "refused" "$work/server-cached.log" || true)

cat <<TABLE

Score reports of $players players verified before, one vantro-server process on SQLite ($accounts accounts),
wrk -t4 -c$conns, $rounds alternated rounds of ${seconds}s, medians; rate limits lifted:

| server                                   | reports/s | ratio |
|------------------------------------------|-----------|-------|
| every report hashed (--verified-digests 0) | $(med hashing) | 1.00 |
TABLE
[ -n "$before_server" ] &&
  echo "| verified digests remembered, $before_server | $(med before) | $(ratio "$(med before)" "$(med hashing)") |"
cat <<TABLE
| verified digests remembered (this build) | $(med cached) | $(ratio "$(med cached)" "$(med hashing)") |

(log lines with "refused" on this build's remembering server: $refused, wrong passwords of the flood included)

One verified player's reports at 100/s (hey -c4 -q25), alone and while wrk -t1 -c$flood_conns sends wrong passwords
and new signups (every one a hash): latency in ms, medians of $rounds rounds:

| server | flood req/s | p50 alone | p99 alone | p50 flooded | p99 flooded | reports answered 200 while flooded |
|--------|-------------|-----------|-----------|-------------|-------------|------------------------------------|
TABLE
for side in $flooded; do
  label="this build"; [ "$side" = before ] && label="$before_server"
  echo "| $label | $(med "${side}_flood_rps") | $(med "${side}_quiet_p50") | $(med "${side}_quiet_p99") | $(med "${side}_flood_p50") | $(med "${side}_flood_p99") | $(med "${side}_flood_ok") |"
done
if [ -z "$before_server" ]; then
  echo
  echo "(for an earlier build beside this one: VANTRO_BENCH_BEFORE_SERVER=\$(bench/server/server-at.sh main) make bench)"
else
  echo
  echo "flooded, the other / this build (how many times faster): p50 $(ratio "$(med before_flood_p50)" "$(med cached_flood_p50)")," \
    "p99 $(ratio "$(med before_flood_p99)" "$(med cached_flood_p99)"); answered while flooded $(ratio "$(med cached_flood_ok)" "$(med before_flood_ok)");" \
    "remembered reports/s alone, this build / the other: $(ratio "$(med cached)" "$(med before)")"
fi

# Shared by the server benchmarks: ports, waiting, nginx beside vantro-server, fixed-rate
# latency and memory figures. Sourced; expects $work (a private folder) to be set.

free_port() { echo $(( 20000 + RANDOM % 20000 )); }

# A throw-away PostgreSQL cluster in $work/pg with the database "bench": its address in
# $pg_url, its port in $pg_port. stop_pg (for the exit trap) stops it again.
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
as_pg() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
have_pg() { [ -n "$pgbin" ] && [ -x "$pgbin/initdb" ]; }
start_pg() {  # extra server options ("-c name=value ...")
  mkdir -p "$work/pg"; [ "$(id -u)" -eq 0 ] && chown postgres: "$work/pg"
  pg_port=$(free_port)
  as_pg "$pgbin/initdb" -D "$work/pg/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 >/dev/null
  as_pg "$pgbin/pg_ctl" -D "$work/pg/data" -l "$work/pg/log" -o "-p $pg_port -k $work/pg -c listen_addresses=127.0.0.1 $*" -w start >/dev/null
  as_pg "$pgbin/createdb" -h 127.0.0.1 -p "$pg_port" -U postgres bench
  pg_url="postgresql://postgres@127.0.0.1:$pg_port/bench"
}
stop_pg() {
  if [ -f "$work/pg/data/postmaster.pid" ]; then as_pg "$pgbin/pg_ctl" -D "$work/pg/data" -m fast stop >/dev/null 2>&1 || true; fi
}
wait_http() { for _ in $(seq 1 600); do curl -fs "$1" >/dev/null 2>&1 && return 0; sleep 0.1; done; echo "not answering: $1" >&2; return 1; }

# nginx serving $work/www on the given port, with its pid in $work/nginx.pid.
start_nginx() {  # port
  local nginx_bin
  nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
  mkdir -p "$work/nginx"
  cat > "$work/nginx.conf" <<CONF
$( [ "$(id -u)" -eq 0 ] && echo "user root;" )
worker_processes auto;
worker_rlimit_nofile 20000;
pid $work/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 4096; }
http {
  access_log $work/nginx/access.log;
  client_body_temp_path $work/nginx; proxy_temp_path $work/nginx; fastcgi_temp_path $work/nginx;
  uwsgi_temp_path $work/nginx; scgi_temp_path $work/nginx;
  keepalive_requests 100000;
  server {
    listen 127.0.0.1:$1 backlog=4096; root $work/www;
    location / { default_type application/json; }
    # The ranking's own paths, queries and all, answered with the static copy of a reply: the
    # load generator then sends both servers the same requests.
    location = /activate/lb.php { default_type application/json; try_files /activate/lb.json =404; }
  }
}
CONF
  "$nginx_bin" -c "$work/nginx.conf"
}

# p99 in ms of `url` at $rate req/s in total over $conns connections for $seconds.
hey_p99() {
  hey -z "${seconds}s" -c "$conns" -q $(( rate / conns )) "$1" 2>/dev/null | awk '/ 99% in / {printf "%.2f", $3 * 1000}'
}

# Resident memory in kB of a process and all its children (nginx: master and workers).
rss_kb() {
  local total=0 p
  for p in "$1" $(ps -o pid= --ppid "$1" 2>/dev/null); do
    total=$(( total + $(awk '/^VmRSS/ {print $2}' "/proc/$p/status" 2>/dev/null || echo 0) ))
  done
  echo "$total"
}

# The highest rss_kb of `pid` while the command after it runs (sampled every 50 ms).
peak_rss_while() {  # pid command...
  local pid=$1; shift
  "$@" > "$work/peak-cmd.out" 2>&1 &
  local cmd=$! peak=0 now
  while kill -0 "$cmd" 2>/dev/null; do
    now=$(rss_kb "$pid"); [ "$now" -gt "$peak" ] && peak=$now
    sleep 0.05
  done
  wait "$cmd" || true
  echo "$peak"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 == 0 || a == "n/a") print "n/a"; else printf "%.2f", a / b }'; }

# The seeded SQLite store of $accounts accounts, kept in $build/bench-data for later runs
# ("-indexed": older seeds lost their indexes).
seeded_sqlite() {
  local db="$build/bench-data/accounts-$accounts-indexed.db"
  if [ ! -s "$db" ]; then
    mkdir -p "$build/bench-data"
    echo "seeding SQLite with $accounts accounts (kept in $db for later runs)" >&2
    rm -f "$db"*
    "$tool" seed --db "sqlite:$db" --accounts "$accounts" >&2
  fi
  echo "$db"
}

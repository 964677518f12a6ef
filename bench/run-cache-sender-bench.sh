#!/usr/bin/env bash
# Builds the cache sender benchmark, starts a development service on a free loopback port and
# drains 1,000 queued records into it. Usage: run-cache-sender-bench.sh [preset] (default release).
set -euo pipefail
cd "$(dirname "$0")/.."

preset="${1:-release}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target cache_sender_bench txdevservice
bin="build/$preset/bin"

work="$(mktemp -d)"
service=""
cleanup() {
    if [ -n "$service" ]; then
        kill "$service" 2>/dev/null || true
        wait "$service" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/seed.ini" <<'SEED'
[user]
id = 12
name = bench@example.com
password = bench-pw

[project]
id = 34
name = Web Site

[task]
id = 5
project = 34
name = Design
SEED

"$bin/txdevservice" --http 0 --seed "$work/seed.ini" --db "$work/service.db" >"$work/service.txt" 2>&1 &
service=$!
port=""
for _ in $(seq 100); do
    port="$(sed -n 's/^listening http 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/service.txt")"
    [ -n "$port" ] && break
    sleep 0.1
done
if [ -z "$port" ]; then
    echo "the development service did not start:" >&2
    cat "$work/service.txt" >&2
    exit 1
fi
mkdir -p "$work/client"
NO_PROXY=127.0.0.1 no_proxy=127.0.0.1 \
    "$bin/cache_sender_bench" "$port" "$work/service.db" "$work/client" bench@example.com bench-pw

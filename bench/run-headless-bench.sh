#!/usr/bin/env bash
# Runs the headless client (release build) against the development service on the test display
# for 10 minutes (or SECONDS) and prints its average CPU use and its resident memory.
#
#   bash bench/run-headless-bench.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-600}"
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target txdevservice txclient-headless
pidfile="$(mktemp)"
trap 'rm -f "$pidfile"' EXIT
TX_DEMO_BIN="$PWD/build/release/bin" TX_DEMO_SECONDS=$((seconds + 20)) TX_DEMO_PIDFILE="$pidfile" \
    bash scripts/run-demo.sh >/dev/null &
demo=$!
python3 bench/headless_bench.py "$pidfile" "$seconds"
wait "$demo" || true

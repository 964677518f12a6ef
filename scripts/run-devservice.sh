#!/usr/bin/env bash
# Builds and starts the development service on the client's built-in primary address
# (https://127.0.0.1:18443, a self-signed certificate made at start) and on http://127.0.0.1:18080,
# with the example company of devservice/seed-example.ini. Stops on Ctrl+C.
# Extra arguments go to the service (see devservice/README.md).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target txdevservice
data="${XDG_DATA_HOME:-$HOME/.local/share}/txdevservice"
mkdir -p "$data"
exec build/dev/bin/txdevservice --https 18443 --http 18080 \
    --seed devservice/seed-example.ini --db "$data/dev.db" "$@"

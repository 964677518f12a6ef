#!/usr/bin/env bash
# Builds the release capture benchmark and compares it with the usual screenshot tools.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
if ! command -v scrot >/dev/null || ! command -v maim >/dev/null; then
    $sudo apt-get install -y -q --no-install-recommends scrot maim
fi
cmake --preset release
cmake --build --preset release --target capture_bench
python3 bench/capture_bench.py build/release

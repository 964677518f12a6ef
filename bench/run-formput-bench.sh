#!/usr/bin/env bash
# Builds the release formput and development service and compares formput with curl -F.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release
cmake --build --preset release --target formput txdevservice
python3 bench/formput_bench.py build/release

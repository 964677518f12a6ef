#!/usr/bin/env bash
# Builds the release direct storage uploader and development service and compares the uploader
# with curl's own Signature V4 (bench/bucketput_bench.py).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
if [ ! -x /usr/bin/time ]; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get install -y -q --no-install-recommends time
fi
cmake --preset release
cmake --build --preset release --target bucketput txdevservice
python3 bench/bucketput_bench.py build/release

#!/usr/bin/env bash
# Installs what the tests need, builds with warnings as errors and sanitizers, runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# Tests talk to servers on loopback: never through a proxy the environment may name.
export no_proxy="127.0.0.1,localhost,::1${no_proxy:+,$no_proxy}"
export NO_PROXY="$no_proxy"
cmake --preset ci
cmake --build --preset ci
bash scripts/with-session-services.sh bash scripts/with-test-display.sh ctest --preset ci "$@"

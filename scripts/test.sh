#!/usr/bin/env bash
# Installs what the tests need, builds with warnings as errors and sanitizers, runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset ci
cmake --build --preset ci
bash scripts/with-session-services.sh bash scripts/with-test-display.sh ctest --preset ci "$@"

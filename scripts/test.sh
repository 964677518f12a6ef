#!/usr/bin/env bash
# Installs what the tests need, builds with warnings as errors (with sanitizers, and a release
# build), runs every test, then runs every fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# Tests talk to servers on loopback: never through a proxy the environment may name.
export no_proxy="127.0.0.1,localhost,::1${no_proxy:+,$no_proxy}"
export NO_PROXY="$no_proxy"
cmake --preset ci
cmake --build --preset ci
# The optimiser finds warnings a debug build does not: the release build must be clean too.
cmake --preset release -DTX_WARNINGS_AS_ERRORS=ON
cmake --build --preset release
bash scripts/with-session-services.sh bash scripts/with-test-display.sh ctest --preset ci "$@"
# The fuzz targets (Clang, libFuzzer): a short run of each from its seed corpus, so that a parser
# change that crashes on a known input, or one near it, fails here. TX_FUZZ_SECONDS: per target.
cmake --preset fuzz
cmake --build --preset fuzz
bash scripts/run-fuzzers.sh "${TX_FUZZ_SECONDS:-20}"

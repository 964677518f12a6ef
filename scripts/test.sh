#!/usr/bin/env bash
# Installs what the tests need, builds with warnings as errors (with sanitizers, and a release
# build), runs every test, then runs every fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."

# Every step uses every core; the time each took is printed at the end.
jobs="$(nproc)"
started=$SECONDS
timings=()
step_done() {
    timings+=("$(printf '%-28s %5d s' "$1" $((SECONDS - step_started)))")
    step_started=$SECONDS
}
report_timings() {
    printf '%s\n' "${timings[@]}"
    printf '%-28s %5d s\n' "whole run" $((SECONDS - started))
}
trap report_timings EXIT
step_started=$SECONDS

bash scripts/install-deps.sh
step_done "install"
# Tests talk to servers on loopback: never through a proxy the environment may name.
export no_proxy="127.0.0.1,localhost,::1${no_proxy:+,$no_proxy}"
export NO_PROXY="$no_proxy"
cmake --preset ci
cmake --build --preset ci
step_done "ci build"
# The optimiser finds warnings a debug build does not: the release build must be clean too.
cmake --preset release -DTX_WARNINGS_AS_ERRORS=ON
cmake --build --preset release
step_done "release build"
bash scripts/with-session-services.sh bash scripts/with-test-display.sh ctest --preset ci -j "$jobs" "$@"
step_done "tests"
# The fuzz targets (Clang, libFuzzer): a short run of each from its seed corpus, so that a parser
# change that crashes on a known input, or one near it, fails here. TX_FUZZ_SECONDS: per target.
cmake --preset fuzz
cmake --build --preset fuzz
step_done "fuzz build"
FUZZ_JOBS="${FUZZ_JOBS:-$((jobs < 8 ? jobs : 8))}" bash scripts/run-fuzzers.sh "${TX_FUZZ_SECONDS:-20}"
step_done "fuzz runs"

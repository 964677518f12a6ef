#!/usr/bin/env bash
# Runs the fuzz targets of the "fuzz" build (cmake --preset fuzz && cmake --build --preset fuzz),
# each for SECONDS from a copy of its seed corpus (tests/fuzz/corpus/<target>/), two at a time.
# Prints the executions and the coverage of each target; fails when any target finds a crash, a
# leak, a sanitizer report or a time-out. The inputs that failed are kept in build/fuzz/findings/.
#
#   bash scripts/run-fuzzers.sh SECONDS [TARGET...]      TARGET: e.g. jpeg (default: all)
#
# FUZZ_JOBS sets how many run at once (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
    echo "usage: $0 SECONDS [TARGET...]" >&2
    exit 2
fi
seconds="$1"
shift
bin="build/fuzz/bin"
findings="build/fuzz/findings"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for program in "$bin"/fuzz_*; do
        targets+=("$(basename "$program" | sed 's/^fuzz_//')")
    done
fi
if [ ${#targets[@]} -eq 0 ]; then
    echo "no fuzz targets in $bin: build them with cmake --preset fuzz && cmake --build --preset fuzz" >&2
    exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$findings"

# Runs one target from a copy of its corpus, so that the repository's corpus does not grow.
run_one() {
    local target="$1" seconds="$2" bin="$3" work="$4" findings="$5"
    local corpus="$work/corpus/$target"
    mkdir -p "$corpus" "$findings/$target"
    if [ -d "tests/fuzz/corpus/$target" ]; then
        cp -r "tests/fuzz/corpus/$target/." "$corpus/"
    fi
    local status=0
    "$bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/$target/" "$corpus" \
        >"$work/$target.log" 2>&1 || status=$?
    echo "$status" >"$work/$target.status"
}
export -f run_one

printf '%s\n' "${targets[@]}" |
    xargs -P "${FUZZ_JOBS:-2}" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$bin" "$work" "$findings"

failed=0
printf '%-26s %12s %8s %8s  %s\n' target executions cov ft result
for target in "${targets[@]}"; do
    log="$work/$target.log"
    status="$(cat "$work/$target.status" 2>/dev/null || echo 1)"
    executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
    coverage="$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1 || true)"
    cov="$(echo "$coverage" | awk '{print $2}')"
    ft="$(echo "$coverage" | awk '{print $4}')"
    result="ok"
    if [ "$status" != 0 ]; then
        result="FAILED (exit $status; input kept in $findings/$target/)"
        failed=1
    fi
    printf '%-26s %12s %8s %8s  %s\n' "$target" "${executions:-?}" "${cov:-?}" "${ft:-?}" "$result"
done
if [ "$failed" != 0 ]; then
    for target in "${targets[@]}"; do
        if [ "$(cat "$work/$target.status" 2>/dev/null || echo 1)" != 0 ]; then
            echo "---- $target"
            pattern='ERROR:\|runtime error\|deadly signal\|Test unit written'
            if grep -q "$pattern" "$work/$target.log"; then
                grep -A40 -m1 "$pattern" "$work/$target.log" | head -60
            else
                tail -40 "$work/$target.log"
            fi
        fi
    done
    exit 1
fi

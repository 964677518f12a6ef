#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private X server of two 1920x1080 monitors side by side
# (LEFT at 0,0 and RIGHT at 1920,0; the primary output is the whole screen), with a window
# manager that keeps _NET_ACTIVE_WINDOW. Everything started here ends with the command.
set -euo pipefail

if [ -n "${TX_TEST_DISPLAY_UP:-}" ]; then
    exec "$@"
fi

workdir="$(mktemp -d /tmp/tx-display.XXXXXX)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$workdir"
}
trap cleanup EXIT

# -displayfd reports the display number once the server accepts connections.
exec 3>"$workdir/display"
Xvfb -displayfd 3 -screen 0 3840x1080x24 -nolisten tcp -noreset >"$workdir/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 1 100); do
    [ -s "$workdir/display" ] && break
    sleep 0.1
done
if [ ! -s "$workdir/display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$workdir/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$workdir/display")"

# xrandr reports each change on standard output; only its errors are of interest.
xrandr --setmonitor LEFT 1920/508x1080/286+0+0 screen >/dev/null
xrandr --setmonitor RIGHT 1920/508x1080/286+1920+0 none >/dev/null
xrandr --output screen --primary >/dev/null
# The screen never blanks by itself during a long run; tests switch the saver on when they need it.
xset s off

if command -v openbox >/dev/null; then
    openbox >"$workdir/openbox.log" 2>&1 &
    pids+=($!)
fi

TX_TEST_DISPLAY_UP=1 "$@"

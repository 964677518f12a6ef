#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private X server of two 1920x1080 monitors side by side
# (LEFT at 0,0 and RIGHT at 1920,0; the primary output is the whole screen), with a window
# manager that keeps _NET_ACTIVE_WINDOW and a tray host (XEmbed) at the top right. Everything
# started here ends with the command.
#
# The tray host is waited for through its tray selection by x_selection_wait, taken from
# TX_X_SELECTION_WAIT or else from the first build folder that has it; before any build there is
# none, and the wait is skipped with a warning.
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

selection_wait() {
    local root candidate
    root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    for candidate in "${TX_X_SELECTION_WAIT:-}" "$root"/build/{ci,dev,release}/bin/x_selection_wait; do
        if [ -n "$candidate" ] && [ -x "$candidate" ]; then
            echo "$candidate"
            return
        fi
    done
}

if command -v trayer >/dev/null; then
    trayer --edge top --align right --widthtype request --height 32 --SetDockType true \
        >"$workdir/trayer.log" 2>&1 &
    pids+=($!)
    probe="$(selection_wait)"
    if [ -z "$probe" ]; then
        echo "warning: x_selection_wait is not built; not waiting for the tray host" >&2
    elif ! "$probe" _NET_SYSTEM_TRAY_S0 10000; then
        echo "The tray host did not take its selection:" >&2
        cat "$workdir/trayer.log" >&2
        exit 1
    fi
fi

TX_TEST_DISPLAY_UP=1 "$@"

#!/usr/bin/env bash
# The main job on this machine: starts the development service (https://127.0.0.1:18443 with a
# certificate made at start, http://127.0.0.1:18080) with the example company and the headless
# client logging time to it as alice@example.com on "Web Site" / "Design", with the certificate
# check on (the service's certificate trusted through the client's Server/CaBundle setting, its
# object storage named by Server/StorageEndpoint, so that no upload leaves this machine).
# With a DISPLAY it starts the desktop client `txclient`: its login dialog comes pre-filled with
# the demo user, and the password is printed; pick "Web Site" and "Design" and press Start. Without
# a DISPLAY (or with TX_DEMO_HEADLESS=1) the headless client logs in by itself and watches a
# private test display. A slot with its screenshot appears on the logged-time page within about
# two minutes. Ctrl+C (or the tray menu's Log Out) logs out and stops both.
#
# For the benchmark: TX_DEMO_BIN names a folder of programs built already (nothing is built),
# TX_DEMO_SECONDS ends the run after that many seconds, TX_DEMO_PIDFILE receives the client's
# process id.
set -euo pipefail
cd "$(dirname "$0")/.."

gui=""
if [ -n "${DISPLAY:-}" ] && [ -z "${TX_DEMO_HEADLESS:-}" ]; then
    gui=1
fi
if [ -z "${TX_DEMO_BIN:-}" ]; then
    bash scripts/install-deps.sh
    cmake --preset dev >/dev/null
    cmake --build --preset dev --target txdevservice txclient-headless x_selection_wait ${gui:+txclient}
    export TX_DEMO_BIN="$PWD/build/dev/bin"
fi
if [ -z "${DISPLAY:-}" ]; then
    exec bash scripts/with-test-display.sh bash "$0" "$@"
fi

bin="$TX_DEMO_BIN"
demo="$(mktemp -d /tmp/tx-demo.XXXXXX)"
mkdir -p "$demo/data/tembrix" "$demo/config" "$demo/runtime"
chmod 700 "$demo/runtime"
service_pid=""
client_pid=""
stop() {
    trap - INT TERM EXIT
    if [ -n "$client_pid" ]; then
        kill -TERM "$client_pid" 2>/dev/null || true
        wait "$client_pid" 2>/dev/null || true
    fi
    if [ -n "$service_pid" ]; then
        kill -TERM "$service_pid" 2>/dev/null || true
        wait "$service_pid" 2>/dev/null || true
    fi
    echo "Stopped. The client's data and logs stay in $demo/data/tembrix."
}
trap stop INT TERM EXIT

# The example company, every slot captured from the first, the service's clock a few minutes
# before the end of a ten-minute slot so that the first screenshot comes soon.
{
    sed -n '1,/^\[options\]/p' devservice/seed-example.ini
    echo "firstslotprobability = 100"
    sed -n '/^\[options\]/,$p' devservice/seed-example.ini | tail -n +2
} >"$demo/seed.ini"
now=$(date +%s)
offset=$(( (480 - now % 600 + 600) % 600 ))
"$bin/txdevservice" --https 18443 --http 18080 --seed "$demo/seed.ini" --db "$demo/service.db" \
    --clock-offset "$offset" >"$demo/service.log" 2>&1 &
service_pid=$!
for _ in $(seq 1 100); do
    curl -sf http://127.0.0.1:18080/devservice/ready >/dev/null 2>&1 && break
    sleep 0.1
done
if ! curl -sf http://127.0.0.1:18080/devservice/ready >/dev/null 2>&1; then
    echo "The development service did not start:" >&2
    cat "$demo/service.log" >&2
    exit 1
fi

cat >"$demo/data/tembrix/config.xml" <<CONFIG
<?xml version="1.0"?>
<CONFIG><Server HostName="127.0.0.1:18443" CaBundle="$demo/service.db.cert.pem" StorageEndpoint="https://127.0.0.1:18443" /><Login UserName="alice@example.com" /></CONFIG>
CONFIG

page="http://127.0.0.1:18080/devservice/logged-time?userid=12"
echo "Logged time: $page (a slot appears within about two minutes)"
echo "Client data and logs: $demo/data/tembrix. Ctrl+C logs out and stops."
if [ -n "$gui" ]; then
    # The desktop's own session bus stays in reach (Secret Service, tray) although the client's
    # runtime folder is the demo's.
    if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && [ -S "${XDG_RUNTIME_DIR:-/nonexistent}/bus" ]; then
        export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
    fi
    echo "Log in as alice@example.com with the password: s3cret"
    XDG_DATA_HOME="$demo/data" XDG_CONFIG_HOME="$demo/config" XDG_RUNTIME_DIR="$demo/runtime" \
        "$bin/txclient" &
else
    printf 's3cret\n' |
        XDG_DATA_HOME="$demo/data" XDG_CONFIG_HOME="$demo/config" XDG_RUNTIME_DIR="$demo/runtime" \
            "$bin/txclient-headless" --project "Web Site" --task Design --password-stdin &
fi
client_pid=$!
if [ -n "${TX_DEMO_PIDFILE:-}" ]; then
    echo "$client_pid" >"$TX_DEMO_PIDFILE"
fi

announced=""
started=$(date +%s)
while kill -0 "$client_pid" 2>/dev/null; do
    if [ -n "${TX_DEMO_SECONDS:-}" ] && [ $(( $(date +%s) - started )) -ge "$TX_DEMO_SECONDS" ]; then
        break
    fi
    if [ -z "$announced" ] && curl -sf "$page" 2>/dev/null | grep -q "<img"; then
        echo "A slot with its screenshot is on $page"
        announced=1
    fi
    sleep 5 & wait $! || true
done

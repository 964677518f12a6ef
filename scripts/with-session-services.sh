#!/usr/bin/env bash
# Runs a command inside a private desktop session: its own HOME and XDG folders, a D-Bus
# session bus and an unlocked secret service. Everything started here ends with the command.
set -euo pipefail

if [ "${TX_IN_SESSION:-}" != "1" ]; then
    # The npm packages the tests start live in the real user's cache, found through this variable
    # once HOME is the session's own.
    export TX_NODE_PACKAGES="${TX_NODE_PACKAGES:-${XDG_CACHE_HOME:-$HOME/.cache}/tembrix-tests/node}"
    bash "$(dirname "$0")/install-test-packages.sh" || echo "warning: the test packages could not be installed" >&2
    session_home="$(mktemp -d /tmp/tx-session.XXXXXX)"
    mkdir -p "$session_home/runtime"
    chmod 700 "$session_home/runtime"
    trap 'rm -rf "$session_home"' EXIT
    HOME="$session_home" XDG_RUNTIME_DIR="$session_home/runtime" \
        XDG_DATA_HOME="$session_home/.local/share" XDG_CONFIG_HOME="$session_home/.config" \
        TX_IN_SESSION=1 dbus-run-session -- "$0" "$@"
    exit $?
fi

# A fresh keyring, unlocked with a throw-away password, serving the Secret Service.
if command -v gnome-keyring-daemon >/dev/null; then
    eval "$(printf 'session' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
    export GNOME_KEYRING_CONTROL || true
fi
"$@"

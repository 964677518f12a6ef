#!/usr/bin/env bash
# Installs the npm packages the tests start into a cache folder (never globally): s3rver, an
# S3-compatible server that checks Signature V4, as object storage independent of the development
# service. Does nothing when the right version is there. The folder is $TX_NODE_PACKAGES, by
# default ~/.cache/tembrix-tests/node. A failed install only warns: the tests that need the
# package then skip and say why.
set -euo pipefail

folder="${TX_NODE_PACKAGES:-${XDG_CACHE_HOME:-$HOME/.cache}/tembrix-tests/node}"
package="@20minutes/s3rver"
version="5.0.0"

manifest="$folder/node_modules/$package/package.json"
if [ -f "$manifest" ] && grep -q "\"version\": \"$version\"" "$manifest"; then
    exit 0
fi
if ! command -v npm >/dev/null; then
    echo "warning: npm is missing; the tests against $package will skip" >&2
    exit 0
fi
mkdir -p "$folder"
# Test runs started side by side install once: the second waits and finds the package.
exec 9>"$folder/.install.lock"
flock 9
if [ -f "$manifest" ] && grep -q "\"version\": \"$version\"" "$manifest"; then
    exit 0
fi
echo "Installing $package@$version into $folder"
if ! npm install --prefix "$folder" --no-audit --no-fund --loglevel=error "$package@$version"; then
    echo "warning: $package@$version could not be installed; the tests against it will skip" >&2
fi

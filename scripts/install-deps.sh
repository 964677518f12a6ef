#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing need. Skips apt when all are present.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config clang-format clang libclang-rt-14-dev
    libssl-dev zlib1g-dev libpugixml-dev libutf8proc-dev libsecret-1-dev libglib2.0-dev libcurl4-openssl-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    dbus dbus-x11 gnome-keyring libsecret-tools
    libx11-dev libxrandr-dev libxext-dev libxi-dev libxres-dev libxss-dev libturbojpeg0-dev libcpp-httplib-dev openssl libcrypt-dev squid
    xvfb xdotool x11-xserver-utils openbox imagemagick ffmpeg python3-boto3 wget
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6svg6-dev libqt6svg6 libgl-dev trayer x11-utils
    fonts-dejavu-core fonts-liberation2
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
# Node and npm run the tests' second S3 server (scripts/install-test-packages.sh). A Node that
# brings its own npm counts: Debian's npm package would conflict with it.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    missing+=(nodejs npm)
fi
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs the Debian packages the game, its tools, tests and server need.
# Does nothing when every package is already there; uses sudo when not root.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libfontconfig-dev
    vorbis-tools
    fonts-noto-cjk fonts-noto-color-emoji
    libsodium-dev zlib1g-dev nlohmann-json3-dev libutfcpp-dev libfmt-dev libcurl4-openssl-dev
    libcpp-httplib-dev libsqlite3-dev libpq-dev postgresql
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool
    gnuplot-nox
    valgrind
    clang-format python3
)

missing=()
for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

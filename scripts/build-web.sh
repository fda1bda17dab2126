#!/usr/bin/env bash
# Builds the page: the browser libraries and tools first (scripts/build-web-deps.sh, which
# does nothing once they are there), then the game with Emscripten into WEB_DIR. A second
# run rebuilds only what changed.
#   scripts/build-web.sh [WEB_DIR] [JOBS]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
WEB_DIR="${1:-build/web}"
JOBS="${2:-6}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
cd "$ROOT"
JOBS="$JOBS" bash scripts/build-web-deps.sh
# Configured once; the build itself configures again when the build files changed.
if [ ! -f "$WEB_DIR/build.ninja" ]; then
    emcmake cmake -S . -B "$WEB_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$WEB_DIR" -j "$JOBS"
# The brotli and gzip copies the servers send.
bash scripts/compress-web.sh "$WEB_DIR"

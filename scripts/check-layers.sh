#!/usr/bin/env bash
# Fails when a file includes something its layer may not see (the table of
# allowed arrows and how includes are read: scripts/check-layers.py).
#   scripts/check-layers.sh [BUILD_DIR]   (a configured build: its flags are used)
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 scripts/check-layers.py --build "${1:-build/asan}"

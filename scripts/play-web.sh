#!/usr/bin/env bash
# Serves the browser build on a loopback port and prints the address to open.
#   scripts/play-web.sh [BUILD_DIR] [PORT]
set -euo pipefail
DIR="$(cd "${1:-build/web}" && pwd)"
PORT="${2:-${XIYOU_WEB_PORT:-8360}}"
[ -f "$DIR/index.html" ] || { echo "play-web: no page in $DIR (make web)" >&2; exit 1; }
echo "play-web: open http://127.0.0.1:$PORT/ (Ctrl-C stops)"
exec /usr/bin/python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$DIR"

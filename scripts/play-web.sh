#!/usr/bin/env bash
# Serves the browser build on a loopback port (each file brotli- or gzip-encoded when the
# browser takes it, scripts/serve-web.py) and prints the address to open. When a game
# server binary is given, starts it too on a free loopback port (SQLite in the user data
# directory), allowing the page's origin, and points the page at it with ?server=, so the
# cloud save and the leaderboard work. Ctrl-C stops both.
#   scripts/play-web.sh [WEB_DIR] [SERVER_BIN]    (port: $XIYOU_WEB_PORT, default 8360)
set -euo pipefail
DIR="$(cd "${1:-build/web}" && pwd)"
SERVER="${2:-}"
PORT="${XIYOU_WEB_PORT:-8360}"
[ -f "$DIR/index.html" ] || { echo "play-web: no page in $DIR (make web)" >&2; exit 1; }
RUN_DIR="$(mktemp -d "${TMPDIR:-/tmp}/xiyou-play-web.XXXXXX")"
server_pid=""
page_pid=""
stop() {
    for pid in "$page_pid" "$server_pid"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill -TERM "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$RUN_DIR"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

query=""
if [ -n "$SERVER" ] && [ -x "$SERVER" ]; then
    "$SERVER" --listen 127.0.0.1:0 --port-file "$RUN_DIR/port" --access-log off \
        --allow-origin "http://127.0.0.1:$PORT" >"$RUN_DIR/server.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 1 200); do
        [ -s "$RUN_DIR/port" ] && break
        kill -0 "$server_pid" 2>/dev/null || break
        sleep 0.05
    done
    if [ -s "$RUN_DIR/port" ]; then
        query="?server=http%3A%2F%2F127.0.0.1%3A$(cat "$RUN_DIR/port")%2F"
    else
        echo "play-web: the local game server did not start ($(tail -n 1 "$RUN_DIR/server.log")); playing offline" >&2
        server_pid=""
    fi
fi
/usr/bin/python3 "$(dirname "$0")/serve-web.py" "$DIR" "$PORT" >"$RUN_DIR/page.log" 2>&1 &
page_pid=$!
sleep 0.5
kill -0 "$page_pid" 2>/dev/null || { echo "play-web: cannot serve on port $PORT: $(tail -n 1 "$RUN_DIR/page.log")" >&2; exit 1; }
echo "play-web: open http://127.0.0.1:$PORT/$query (Ctrl-C stops)"
wait "$page_pid"

#!/usr/bin/env bash
# Starts the game from a release build directory, with a local game server on
# a free loopback port (SQLite in the user data directory), so that the cloud
# save and the leaderboard work out of the box. The server stops when the game
# exits. If the server cannot start, the game starts anyway, offline.
set -euo pipefail
BUILD_DIR="${1:-build/release}"
SERVER="$BUILD_DIR/xiyou-server"
RUN_DIR="$(mktemp -d "${TMPDIR:-/tmp}/xiyou-play.XXXXXX")"
server_pid=""
game_pid=""

stop_game() {
    if [ -n "$game_pid" ]; then
        kill -TERM "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
    fi
    game_pid=""
}

stop_server() {
    if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
        kill -TERM "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    server_pid=""
    rm -rf "$RUN_DIR"
}
trap stop_server EXIT
trap 'stop_game; exit 130' INT
trap 'stop_game; exit 143' TERM HUP

# Sets `port` once the server listens; fails (saying why on stderr) when it
# does not come up. Runs in this shell, not a subshell, so that the trap knows
# the server's pid.
port=""
start_server() {
    [ -x "$SERVER" ] || { echo "$SERVER is missing" >&2; return 1; }
    "$SERVER" --listen 127.0.0.1:0 --port-file "$RUN_DIR/port" --access-log off \
        >"$RUN_DIR/server.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 1 200); do
        if [ -s "$RUN_DIR/port" ]; then
            port="$(cat "$RUN_DIR/port")"
            return 0
        fi
        if ! kill -0 "$server_pid" 2>/dev/null; then
            server_pid=""
            tail -n 1 "$RUN_DIR/server.log" >&2 || true
            return 1
        fi
        sleep 0.05
    done
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
    echo "no answer within 10 s" >&2
    return 1
}

if start_server 2>"$RUN_DIR/why"; then
    export XIYOU_SERVER_URL="http://127.0.0.1:${port}/"
else
    echo "xiyou: the local game server did not start ($(tr '\n' ' ' <"$RUN_DIR/why" | sed 's/ *$//')); playing offline" >&2
fi
# The game runs in the background so that a signal to this script is handled
# at once (stopping the game, then the server) instead of after the game ends.
"$BUILD_DIR/xiyou" <&0 &
game_pid=$!
status=0
wait "$game_pid" || status=$?
game_pid=""
exit "$status"

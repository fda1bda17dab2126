#!/usr/bin/env bash
# End-to-end: the real game under Xvfb. A click on the first zone, the idle
# map opened from the bottom bar, some seconds of idle play, quit; then the
# save files of the zone exist, decrypt (xiyou-save check) and hold a
# changed player record (entry time, login day, the daily login task).
#
#   tests/e2e/idle_play.sh BUILD_DIR
set -euo pipefail

BUILD_DIR="$(cd "${1:?usage: idle_play.sh BUILD_DIR}" && pwd)"
GAME="$BUILD_DIR/xiyou"
SAVE_TOOL="$BUILD_DIR/xiyou-save"
PLAY_SECONDS="${XIYOU_E2E_PLAY_SECONDS:-20}"

fail() {
    echo "idle_play: FAIL: $*" >&2
    exit 1
}

for tool in Xvfb xdotool python3; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh)"
done
[ -x "$GAME" ] || fail "no game binary at $GAME"
[ -x "$SAVE_TOOL" ] || fail "no save tool at $SAVE_TOOL"

WORK="$(mktemp -d "${TMPDIR:-/tmp}/xiyou-e2e.XXXXXX")"
XVFB_PID=""
GAME_PID=""
cleanup() {
    # Only what this script started, by its own process ids.
    if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then kill -KILL "$GAME_PID" || true; fi
    if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then kill -TERM "$XVFB_PID" || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

DATA="$WORK/data"
mkdir -p "$DATA"
export XIYOU_DATA_DIR="$DATA"
export XIYOU_SAVE_PASSPHRASE="e2e-pass-phrase"
# No game server in this test: the online features only produce error texts.
export XIYOU_SERVER_URL="http://127.0.0.1:9/"
unset SDL_VIDEODRIVER

# shellcheck source=display.bash
source "$(dirname "$0")/display.bash"
start_display "$WORK"

# In a sanitizer build every memory error still stops the game; only the
# leak report at exit is off here: the display's client libraries, loaded and
# unloaded by SDL at run time, leave a few small allocations that cannot be
# traced to a module. The game's own code is leak-checked by the unit tests.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$GAME" >"$WORK/game.log" 2>&1 &
GAME_PID=$!

WID=""
for _ in $(seq 1 150); do
    WID="$(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n 1 || true)"
    [ -n "$WID" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game exited at start: $(tail -n 20 "$WORK/game.log")"
    sleep 0.1
done
[ -n "$WID" ] || fail "no game window appeared"

# Clicks at a point of the 360x640 frame: the window shows the frame scaled
# to fit and centred.
eval "$(xdotool getwindowgeometry --shell "$WID")"
click() {
    local fx=$1 fy=$2
    read -r px py < <(python3 - "$WIDTH" "$HEIGHT" "$fx" "$fy" <<'PY'
import sys
w, h, fx, fy = (float(a) for a in sys.argv[1:])
s = min(w / 360, h / 640)
print(int((w - 360 * s) / 2 + fx * s), int((h - 640 * s) / 2 + fy * s))
PY
)
    xdotool mousemove --window "$WID" "$px" "$py" click 1
}

sleep 1.5                 # the start screen is up
click 180 387             # 一区 (btnQu1)
sleep 3                   # the screen change to the main city
click 91 606              # 挂机 (btnGuaJi) in the bottom bar
sleep "$PLAY_SECONDS"     # idle play: wander, an encounter, its battle

kill -0 "$GAME_PID" 2>/dev/null || fail "the game died while playing: $(tail -n 20 "$WORK/game.log")"
kill -TERM "$GAME_PID"    # the window's close: SDL turns it into a quit
for _ in $(seq 1 100); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$GAME_PID" 2>/dev/null; then fail "the game did not quit"; fi
wait "$GAME_PID" || fail "the game exited with status $?: $(tail -n 20 "$WORK/game.log")"
GAME_PID=""

# A new player's equipment bar is written the first time it changes, which
# idle play alone never does; the other three are written on the way in.
for f in save-info.json save-djl.json save-rw.json; do
    [ -s "$DATA/$f" ] || fail "$f was not written"
done
"$SAVE_TOOL" check "$DATA" --zone 1 >"$WORK/check.txt" 2>&1 || fail "xiyou-save check: $(cat "$WORK/check.txt")"
if grep -q "unreadable" "$WORK/check.txt"; then fail "xiyou-save check: $(cat "$WORK/check.txt")"; fi
if grep -v "^save-zbl.json" "$WORK/check.txt" | grep -q "missing"; then
    fail "xiyou-save check: $(cat "$WORK/check.txt")"
fi

"$SAVE_TOOL" dump "$DATA/save-info.json" >"$WORK/info.json" || fail "save-info.json does not decrypt"
"$SAVE_TOOL" dump "$DATA/save-rw.json" >"$WORK/rw.json" || fail "save-rw.json does not decrypt"
python3 - "$WORK/info.json" "$WORK/rw.json" <<'PY' || fail "the saved record did not change as played"
import json, sys, time
info = json.load(open(sys.argv[1]))
rw = json.load(open(sys.argv[2]))
attrs = dict(info)["ShuXing"]
now = time.time()
assert attrs["lastlogintime"] > now - 3600 and attrs["lastlogintime"] <= now + 5, attrs["lastlogintime"]
assert len(attrs["dlts"]) == 1 and len(attrs["dlts"][0]) == 8, attrs["dlts"]
login = [e for name, e in rw if name == "每日登录"]
assert login and login[-1]["num"] >= 1, login
print("idle_play: record changed: lastlogintime", int(attrs["lastlogintime"]), "dlts", attrs["dlts"],
      "level", attrs["dj"], "experience", attrs["jy"])
PY
echo "idle_play: 1 passed, 0 failed"

#!/usr/bin/env bash
# End-to-end: the real mixer under SDL's `disk` audio driver, which writes what
# it mixes to a file. The start screen's music plays for some seconds: the
# file holds sound. The same with `mute = on` in settings.ini: the device is
# never opened, nothing (or only silence) is written.
#
#   tests/e2e/sound_disk.sh BUILD_DIR
set -euo pipefail

BUILD_DIR="$(cd "${1:?usage: sound_disk.sh BUILD_DIR}" && pwd)"
GAME="$BUILD_DIR/xiyou"
PLAY_SECONDS="${XIYOU_E2E_SOUND_SECONDS:-6}"

fail() {
    echo "sound_disk: FAIL: $*" >&2
    exit 1
}

for tool in Xvfb python3; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh)"
done
[ -x "$GAME" ] || fail "no game binary at $GAME"
[ -f "$BUILD_DIR/audio/music-start.ogg" ] || fail "no rendered sounds in $BUILD_DIR/audio"

WORK="$(mktemp -d "${TMPDIR:-/tmp}/xiyou-e2e-sound.XXXXXX")"
XVFB_PID=""
GAME_PID=""
cleanup() {
    if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then kill -KILL "$GAME_PID" || true; fi
    if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then kill -TERM "$XVFB_PID" || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

export XIYOU_SAVE_PASSPHRASE="e2e-pass-phrase"
export XIYOU_SERVER_URL="http://127.0.0.1:9/"
export SDL_AUDIODRIVER=disk
unset SDL_VIDEODRIVER

# shellcheck source=display.bash
source "$(dirname "$0")/display.bash"
start_display "$WORK"

# Runs the game for PLAY_SECONDS with the data directory $1, its mix in $2.
play() {
    mkdir -p "$1"
    XIYOU_DATA_DIR="$1" SDL_DISKAUDIOFILE="$2" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        "$GAME" >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    sleep "$PLAY_SECONDS"
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended early: $(cat "$WORK/game.log")"
    kill -TERM "$GAME_PID" || true
    wait "$GAME_PID" || true
    GAME_PID=""
}

# The loudest 16-bit sample of a raw mix (0 when there is none).
peak() {
    python3 - "$1" <<'PY'
import array, os, sys
path = sys.argv[1]
if not os.path.exists(path):
    print(0)
    sys.exit()
a = array.array("h")
with open(path, "rb") as f:
    data = f.read()
a.frombytes(data[: len(data) // 2 * 2])
print(max((abs(x) for x in a), default=0))
PY
}

play "$WORK/loud" "$WORK/loud.raw"
loud=$(peak "$WORK/loud.raw")
[ "$loud" -gt 500 ] || fail "the start screen's music was not mixed (peak $loud)"

printf 'mute = on\n' >"$WORK/muted-settings.ini"
mkdir -p "$WORK/muted"
cp "$WORK/muted-settings.ini" "$WORK/muted/settings.ini"
play "$WORK/muted" "$WORK/muted.raw"
quiet=$(peak "$WORK/muted.raw")
[ "$quiet" -eq 0 ] || fail "a muted game mixed sound (peak $quiet)"

echo "sound_disk: the music is mixed (peak $loud) and a muted game mixes nothing"

#!/usr/bin/env bash
# The browser build in Debian's Chromium: checks the fetch transport case by case; opens the page in a 360x640 phone viewport with
# touch, picks a zone, waits for the city, taps into the idle map, reloads the page and
# finds the same level and stage (the saves came back from IndexedDB). With a server binary
# also registers an account and uploads the save against a real xiyou-server on loopback.
# The city as the browser drew it is compared with the desktop's picture of the same saves.
# Checks first that the bundled fonts cover every character of the game's texts.
#
#   tests/e2e-web/run.sh BUILD_DIR [SERVER_BIN]   (BUILD_DIR: the web build, e.g. build/web)
#
# XIYOU_E2E_WEB_SKIP_UNBUILT=1 (CTest sets it): exit 77, a skip, when the web build or the
# browser is not there; `make test-web` builds both and runs this without it.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
BUILD_DIR="${1:?usage: run.sh BUILD_DIR [SERVER_BIN]}"
if [ -d "$BUILD_DIR" ]; then BUILD_DIR="$(cd "$BUILD_DIR" && pwd)"; fi

fail() {
    echo "e2e-web: FAIL: $*" >&2
    exit 1
}
unbuilt() {
    if [ "${XIYOU_E2E_WEB_SKIP_UNBUILT:-0}" = 1 ]; then
        echo "e2e-web: skipped: $* (make test-web builds and runs it)"
        exit 77
    fi
    fail "$*"
}
[ -x /usr/bin/chromium ] || unbuilt "Debian's chromium is not installed (scripts/build-web-deps.sh installs it)"
for f in index.html xiyou.js xiyou.wasm xiyou.data fonts/text.otf fonts/emoji.ttf xiyou_web_checks.js; do
    [ -f "$BUILD_DIR/$f" ] || unbuilt "$BUILD_DIR/$f is missing (make web)"
done
/usr/bin/python3 "$ROOT/scripts/subset-fonts.py" --src "$ROOT/src" \
    --check "$BUILD_DIR/fonts/text.otf" "$BUILD_DIR/fonts/emoji.ttf" || fail "the fonts miss characters"
if [ ! -d "$HERE/node_modules/playwright-core" ]; then
    (cd "$HERE" && npm install --no-audit --no-fund --silent) || fail "npm could not install playwright-core"
fi
FETCH_LOG="$(mktemp "${TMPDIR:-/tmp}/xiyou-e2e-web-fetch.XXXXXX")"
trap 'rm -f "$FETCH_LOG"' EXIT
if ! node "$HERE/fetch.mjs" "$BUILD_DIR" >"$FETCH_LOG" 2>&1; then
    cat "$FETCH_LOG" >&2
    fail "the fetch transport checks failed"
fi
tail -n 1 "$FETCH_LOG"
node "$HERE/reload.mjs" "$BUILD_DIR"
if [ -n "${2:-}" ]; then
    SERVER_BIN="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
    # The browser's city against the desktop's picture of the same hero (the saves the page
    # held, drawn by the desktop renderer), when the desktop build is next to the server.
    SHOT="$(dirname "$SERVER_BIN")/xiyou-shot"
    if [ -x "$SHOT" ]; then
        SDL_VIDEODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
            "$SHOT" city "$BUILD_DIR/desktop-city.png" --size 720x1280 --data "$BUILD_DIR/saves-export" \
            >/dev/null || fail "the desktop could not draw the browser's saves"
        /usr/bin/python3 "$HERE/compare.py" "$BUILD_DIR/shot-city-after.png" "$BUILD_DIR/desktop-city.png" ||
            fail "the browser's city does not look like the desktop's"
    fi
    node "$HERE/online.mjs" "$BUILD_DIR" "$SERVER_BIN"
fi
echo "e2e-web: passed"

#!/usr/bin/env bash
# The browser build in Debian's Chromium: checks the fetch transport case by case; opens the
# page in a 360x640 phone viewport with touch, picks a zone, waits for the city, taps into the
# idle map, reloads the page and finds the same level and stage (the saves came back from
# IndexedDB), then hides the page for half an hour and finds the time away paid as offline
# time when it is shown again. With a server binary also types an account on the phone's
# keyboard, registers it and uploads the save against a real xiyou-server on loopback; with
# the desktop's xiyou-shot beside the server, the city the page drew is compared with the
# desktop's picture of the same saves, and the stills (a battle, the city) the page staged
# with xiyou-shot's pictures of the same stills. Checks first that the bundled fonts cover
# every character of the game's texts and art; in the page, that every art glyph and every
# text shown draws, that a Chinese name typed on the keyboard draws, and that a save leaves
# through the clipboard and a download and comes back pasted or picked (transfer.mjs); a new
# player's bag used by touch alone: select, wear, lock, discard, a pill after its question
# (bag.mjs); a phone player by touch alone: lists dragged, a held +, a name typed with an
# input method's composition, the phone turned to landscape and back (phone.mjs); the sound starts at the first tap and is suspended while hidden or muted
# (audio.mjs); the page as an app: manifest and icons, offline play through its service worker,
# a new build taken whole on the next visit (app.mjs).
#
#   tests/e2e-web/run.sh BUILD_DIR [SERVER_BIN]   (BUILD_DIR: the web build, e.g. build/web)
#
# XIYOU_E2E_WEB_SKIP_UNBUILT=1 (CTest sets it): exit 77, a skip, when the web build or the
# browser is not there, unless XIYOU_E2E_WEB_REQUIRED=1 (`make test` sets it: there the
# page was just built, and anything missing is a failure).
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
BUILD_DIR="${1:?usage: run.sh BUILD_DIR [SERVER_BIN]}"
if [ -d "$BUILD_DIR" ]; then BUILD_DIR="$(cd "$BUILD_DIR" && pwd)"; fi
REQUIRED="${XIYOU_E2E_WEB_REQUIRED:-0}"

fail() {
    echo "e2e-web: FAIL: $*" >&2
    exit 1
}
unbuilt() {
    if [ "${XIYOU_E2E_WEB_SKIP_UNBUILT:-0}" = 1 ] && [ "$REQUIRED" != 1 ]; then
        echo "e2e-web: skipped: $* (make test-web builds and runs it)"
        exit 77
    fi
    fail "$*"
}
[ -x /usr/bin/chromium ] || unbuilt "Debian's chromium is not installed (scripts/build-web-deps.sh installs it)"
for f in index.html xiyou.js xiyou.wasm xiyou.data audio/music-city.ogg fonts/text.otf fonts/text-more.otf \
    fonts/emoji.ttf sw.js manifest.webmanifest art-chars.txt xiyou_web_checks.js; do
    [ -f "$BUILD_DIR/$f" ] || unbuilt "$BUILD_DIR/$f is missing (make web)"
done
[ -d "$HERE/node_modules/playwright-core" ] ||
    unbuilt "playwright-core is not installed in $HERE (scripts/build-web-deps.sh installs it)"
/usr/bin/python3 "$ROOT/scripts/subset-fonts.py" --src "$ROOT/src" --art "$BUILD_DIR/art-chars.txt" \
    --check "$BUILD_DIR/fonts/text.otf" "$BUILD_DIR/fonts/text-more.otf" "$BUILD_DIR/fonts/emoji.ttf" ||
    fail "the fonts miss characters"
FETCH_LOG="$(mktemp "${TMPDIR:-/tmp}/xiyou-e2e-web-fetch.XXXXXX")"
trap 'rm -f "$FETCH_LOG"' EXIT
if ! node "$HERE/fetch.mjs" "$BUILD_DIR" >"$FETCH_LOG" 2>&1; then
    cat "$FETCH_LOG" >&2
    fail "the fetch transport checks failed"
fi
tail -n 1 "$FETCH_LOG"
node "$HERE/reload.mjs" "$BUILD_DIR" || fail "the page did not play, keep or pay as it should"
node "$HERE/transfer.mjs" "$BUILD_DIR" ||
    fail "the page did not draw every glyph, or its saves did not leave and come back"
node "$HERE/bag.mjs" "$BUILD_DIR" || fail "a phone player could not use the bag by touch"
node "$HERE/phone.mjs" "$BUILD_DIR" || fail "a phone player could not drag, hold, compose or turn the phone"
node "$HERE/audio.mjs" "$BUILD_DIR" || fail "the page's sound did not start, stop or come back as it should"
node "$HERE/app.mjs" "$BUILD_DIR" || fail "the page did not install, play offline or take a new build as an app"
STILLS=(idle-battle city)
node "$HERE/stills.mjs" "$BUILD_DIR" "${STILLS[@]}" || fail "the page did not stage its stills"
if [ -n "${2:-}" ]; then
    SERVER_BIN="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
    SHOT="$(dirname "$SERVER_BIN")/xiyou-shot"
    [ -x "$SHOT" ] || [ "$REQUIRED" != 1 ] || fail "no xiyou-shot beside $SERVER_BIN to compare with"
    if [ -x "$SHOT" ]; then
        shot() {
            SDL_VIDEODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
                "$SHOT" "$@" --size 720x1280 >/dev/null
        }
        # The browser's city against the desktop's picture of the same hero (the saves the
        # page held, drawn by the desktop renderer): the same screen, not the same instant.
        shot city "$BUILD_DIR/desktop-city.png" --data "$BUILD_DIR/saves-export" ||
            fail "the desktop could not draw the browser's saves"
        /usr/bin/python3 "$HERE/compare.py" "$BUILD_DIR/shot-city-after.png" "$BUILD_DIR/desktop-city.png" \
            --regions "$BUILD_DIR/shot-city-after.json" ||
            fail "the browser's city does not look like the desktop's"
        # A still is the same moment of the same game on both: only the drawing of the
        # text and the art may differ a little.
        for still in "${STILLS[@]}"; do
            shot "still-$still" "$BUILD_DIR/desktop-still-$still.png" --seed 1 ||
                fail "the desktop could not stage the still $still"
            regions=()
            if grep -q '"head"' "$BUILD_DIR/still-$still.json"; then regions=(--regions "$BUILD_DIR/still-$still.json"); fi
            /usr/bin/python3 "$HERE/compare.py" "$BUILD_DIR/still-$still.png" \
                "$BUILD_DIR/desktop-still-$still.png" --max-mean 8 --max-share 0.05 "${regions[@]}" ||
                fail "the browser's still $still does not look like the desktop's"
        done
    fi
    node "$HERE/online.mjs" "$BUILD_DIR" "$SERVER_BIN" || fail "the page's online play failed"
fi
echo "e2e-web: passed"

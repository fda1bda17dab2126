#!/usr/bin/env bash
# The tests as `make test` runs them, once the desktop test build is built: the page is
# built (scripts/build-web.sh) while the desktop tests run, then the browser test runs
# against it, never skipped. A failing browser test does not hide the desktop results:
# both are told at the end, and either failing fails the run.
#   scripts/test.sh TEST_DIR WEB_DIR JOBS
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
TEST_DIR="${1:?usage: test.sh TEST_DIR WEB_DIR JOBS}"
WEB_DIR="${2:?usage: test.sh TEST_DIR WEB_DIR JOBS}"
JOBS="${3:-6}"
cd "$ROOT"
mkdir -p build
WEB_LOG="$ROOT/build/web-build.log"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The page builds on every core while the desktop tests run: the first build of its
# libraries is the longest part of a fresh machine's run.
echo "test: building the page in $WEB_DIR meanwhile (log: $WEB_LOG)"
bash scripts/build-web.sh "$WEB_DIR" "$JOBS" >"$WEB_LOG" 2>&1 &
web_pid=$!

(cd "$TEST_DIR" && ctest --output-on-failure -j "$JOBS" --timeout 600 -E '^e2e-web\.')
desktop=$?

web=0
if ! wait "$web_pid"; then
    tail -n 40 "$WEB_LOG" >&2
    echo "test: the page did not build (the whole log: $WEB_LOG)" >&2
    web=1
else
    echo "test: the page is built; the browser test"
    (cd "$TEST_DIR" && XIYOU_E2E_WEB_REQUIRED=1 ctest --output-on-failure --timeout 900 -R '^e2e-web\.')
    web=$?
fi

say() { [ "$1" -eq 0 ] && echo passed || echo FAILED; }
echo "test: desktop tests $(say "$desktop"); browser test $(say "$web")"
[ "$desktop" -eq 0 ] && [ "$web" -eq 0 ]

#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a while, each on a working
# copy of its seed corpus (tests/fuzz/corpus/NAME); new inputs it finds stay in
# BUILD_DIR/corpus/NAME, a crash leaves its input in BUILD_DIR/crashes/NAME.
set -euo pipefail
BUILD_DIR="${1:-build/fuzz}"
SECONDS_EACH="${2:-30}"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
status=0
for b in "$BUILD_DIR"/fuzz_*; do
    [ -x "$b" ] || continue
    name="$(basename "$b")"
    corpus="${name#fuzz_}"
    work="$BUILD_DIR/corpus/$corpus"
    crashes="$BUILD_DIR/crashes/$corpus"
    mkdir -p "$work" "$crashes"
    echo "== $name: ${SECONDS_EACH}s"
    if ! "$b" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$crashes/" "$work" "$ROOT/tests/fuzz/corpus/$corpus"; then
        echo "$name: failed, see $crashes"
        status=1
    fi
done
exit $status

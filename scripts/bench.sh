#!/usr/bin/env bash
# Runs every benchmark program of a release build; each prints lines
# `figure NAME VALUE UNIT` that a script can collect.
set -euo pipefail
BUILD_DIR="${1:-build/release}"
status=0
for b in "$BUILD_DIR"/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" || status=1
done
exit $status

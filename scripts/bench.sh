#!/usr/bin/env bash
# Runs every benchmark program of a release build; each prints lines
# `figure NAME VALUE UNIT` that a script can collect.
set -euo pipefail
BUILD_DIR="${1:-build/release}"
status=0
for b in "$BUILD_DIR"/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    case "$(basename "$b")" in
    bench_render_*)
        # Drawing needs a display: a private Xvfb unless one is given.
        if [ -n "${DISPLAY:-}" ]; then
            "$b" || status=1
        elif command -v xvfb-run >/dev/null; then
            xvfb-run -a -s "-screen 0 720x1280x24 -nolisten tcp" "$b" || status=1
        else
            echo "skipped: no display and no xvfb-run (scripts/install-deps.sh installs it)"
        fi
        ;;
    *) "$b" || status=1 ;;
    esac
done
exit $status

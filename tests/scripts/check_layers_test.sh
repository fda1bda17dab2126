#!/usr/bin/env bash
# The layer check itself: a small tree with one file per way of writing an
# include that points up a layer (or at SDL or curl from the core) must fail
# it, naming the file; the same tree without it passes.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

tree() {  # a fresh tree with a city header, a rules header and a good file
    rm -rf "$WORK/t"
    mkdir -p "$WORK/t/src/city" "$WORK/t/src/rules" "$WORK/t/src/engine" "$WORK/t/src/flow"
    echo '#pragma once' >"$WORK/t/src/flow/Game.h"
    echo '#pragma once' >"$WORK/t/src/city/C.h"
    echo '#pragma once' >"$WORK/t/src/engine/E.h"
    printf '#include "engine/E.h"\n#include "rules/R.h"\n' >"$WORK/t/src/rules/Good.cpp"
    echo '#pragma once' >"$WORK/t/src/rules/R.h"
}
check() { python3 "$ROOT/scripts/check-layers.py" --root "$WORK/t" 2>&1; }

tree
out=$(check) || { echo "FAIL: a clean tree was refused: $out"; exit 1; }

fails=0
while IFS='|' read -r what line; do
    tree
    printf '%s\n' "$line" >"$WORK/t/src/rules/Bad.cpp"
    if out=$(check); then
        echo "FAIL: $what passed the check: $line"
        fails=1
    elif [[ $out != *"src/rules/Bad.cpp includes"* ]]; then
        echo "FAIL: $what was refused without naming the file: $out"
        fails=1
    else
        echo "ok: $what"
    fi
done <<'CASES'
a plain include|#include "city/C.h"
an indented include|    #include "city/C.h"
a spaced include|#  include "city/C.h"
a relative include|#include "../city/C.h"
an angled include|#include <city/C.h>
an SDL header in the core|#include <SDL2/SDL.h>
a curl header in the core|#include <curl/curl.h>
CASES
# A feature screen that reaches for the whole game.
tree
mkdir -p "$WORK/t/src/hero"
printf '#include "flow/Game.h"\n' >"$WORK/t/src/hero/Screen.cpp"
if out=$(check); then
    echo "FAIL: a feature screen including flow/Game.h passed the check"
    fails=1
elif [[ $out != *"src/hero/Screen.cpp includes src/flow/Game.h"* ]]; then
    echo "FAIL: the whole game in a screen was refused without naming it: $out"
    fails=1
else
    echo "ok: a feature screen including the whole game"
fi
exit "$fails"

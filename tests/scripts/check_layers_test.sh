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
# `refused WHAT NAMED CMD...`: CMD must fail and its output name NAMED.
refused() {
    local what="$1" named="$2" out
    shift 2
    if out=$("$@"); then
        echo "FAIL: $what passed the check"
        fails=1
    elif [[ $out != *"$named"* ]]; then
        echo "FAIL: $what was refused without naming $named: $out"
        fails=1
    else
        echo "ok: $what"
    fi
}

tree
out=$(check) || { echo "FAIL: a clean tree was refused: $out"; exit 1; }

fails=0
while IFS='|' read -r what line; do
    tree
    printf '%s\n' "$line" >"$WORK/t/src/rules/Bad.cpp"
    refused "$what ($line)" "src/rules/Bad.cpp includes" check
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
refused "a feature screen including the whole game" "src/hero/Screen.cpp includes src/flow/Game.h" check
# A screen asking for a save itself, not through the rule that changed the
# record; named in a comment or a text it is no call.
while IFS='|' read -r what line; do
    tree
    mkdir -p "$WORK/t/src/inventory"
    printf 'void f() {\n%s\n}\n' "$line" >"$WORK/t/src/inventory/Screen.cpp"
    refused "$what ($line)" "src/inventory/Screen.cpp:2 calls a save writer" check
done <<'CASES'
a screen marking the record|    game_.saves.baocunshujv_info();
a screen marking the tasks through a pointer|    saves->baocunshujv_renwu ();
CASES
tree
mkdir -p "$WORK/t/src/inventory"
printf '// baocunshujv_info is the rule'"'"'s to call\nconst char* t = "baocunshujv_daojulan";\n' \
    >"$WORK/t/src/inventory/Screen.cpp"
printf 'void g() { changes_.baocunshujv_info(); }\n' >"$WORK/t/src/rules/Rule.cpp"
if out=$(check); then
    echo "ok: a writer named in a comment or a text, and called by a rule"
else
    echo "FAIL: a comment, a text or a rule's own call was refused: $out"
    fails=1
fi
# A definition in the wrong layer: the engine using a function only the city
# defines is refused once the objects are built; defined in the engine, it passes.
links() {
    rm -rf "$WORK/l"
    mkdir -p "$WORK/l/src/engine" "$WORK/l/src/city" "$WORK/l/b/CMakeFiles/x.dir/src/engine" \
        "$WORK/l/b/CMakeFiles/x.dir/src/city"
    printf 'int helper();\nint use() { return helper(); }\n' >"$WORK/l/src/engine/Use.cpp"
    printf 'int helper() { return 1; }\n' >"$WORK/l/src/$1/Helper.cpp"
    c++ -c "$WORK/l/src/engine/Use.cpp" -o "$WORK/l/b/CMakeFiles/x.dir/src/engine/Use.cpp.o"
    mkdir -p "$WORK/l/b/CMakeFiles/x.dir/src/$1"
    c++ -c "$WORK/l/src/$1/Helper.cpp" -o "$WORK/l/b/CMakeFiles/x.dir/src/$1/Helper.cpp.o"
    python3 "$ROOT/scripts/check-layers.py" --root "$WORK/l" --links "$WORK/l/b" 2>&1
}
refused "a definition in the wrong layer" "src/engine/Use.cpp uses helper()" links city
out=$(links engine) || { echo "FAIL: a definition in its own layer was refused: $out"; fails=1; }
exit "$fails"

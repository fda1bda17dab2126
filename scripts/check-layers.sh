#!/usr/bin/env bash
# Fails when an #include in src/ points up a layer. Each folder names the
# folders it may include; everything else is a layer above it.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A allowed=(
    [engine]="engine"
    [scene]="engine scene"
    [rules]="engine rules"
    [save]="engine rules save"
    [flow]="engine scene rules save flow"
    [battle]="engine scene rules save flow battle"
    [overworld]="engine scene rules save flow battle overworld"
    [city]="engine scene rules save flow battle overworld city"
    [inventory]="engine scene rules save flow battle overworld city inventory"
    [companions]="engine scene rules save flow battle overworld city companions"
    [activities]="engine scene rules save flow battle overworld city activities"
    [online]="engine scene rules save flow battle overworld city online"
    [features]="engine scene rules save flow battle overworld city inventory companions activities online features"
    [render]="engine scene rules save flow battle overworld city render"
    [net]="engine online net"
    [audio]="engine audio"
    [app]="engine scene rules save flow battle overworld city inventory companions activities online features render net audio app"
)
# SDL (SDL_mixer included) and curl only in the platform folders.
platform=" render net audio app "
bad=0
for dir in src/*/; do
    layer=$(basename "$dir")
    ok=${allowed[$layer]:-}
    if [[ -z $ok ]]; then
        echo "check-layers: src/$layer is in no layer (add it to scripts/check-layers.sh)"
        bad=1
        continue
    fi
    while IFS= read -r line; do
        file=${line%%:*}
        target=$(sed -E 's/.*#include "([a-z]+)\/.*/\1/' <<<"$line")
        if [[ " $ok " != *" $target "* ]]; then
            echo "check-layers: $file includes $target/ (a layer above $layer)"
            bad=1
        fi
    done < <(grep -rE '^#include "[a-z]+/' "$dir" || true)
done
while IFS= read -r line; do
    file=${line%%:*}
    layer=$(cut -d/ -f2 <<<"$file")
    if [[ $platform != *" $layer "* ]]; then
        echo "check-layers: $file includes a platform header outside the platform folders"
        bad=1
    fi
done < <(grep -rnE '^#include [<"](SDL|curl/)' src || true)
if [[ $bad -ne 0 ]]; then exit 1; fi
echo "check-layers: every include points down or sideways"

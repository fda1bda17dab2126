#!/usr/bin/env bash
# Writes a brotli (.br) and a gzip (.gz) copy beside each file of the page, for servers that
# send them with Content-Encoding (scripts/serve-web.py does); a copy newer than its file is
# kept. Prints the page's transfer sizes: raw, gzip, brotli, of what the first frame waits for
# and of what comes after it (the rarer characters' font, the app's manifest, icons and worker).
#   scripts/compress-web.sh WEB_DIR
set -euo pipefail
DIR="${1:?usage: compress-web.sh WEB_DIR}"
command -v brotli >/dev/null || { echo "compress-web: brotli is missing (scripts/build-web-deps.sh installs it)" >&2; exit 1; }
mb() { awk -v b="$1" 'BEGIN { printf "%.2f MB", b / 1048576 }'; }
sizes() {
    local raw=0 gz=0 br=0 f p
    for f in "$@"; do
        p="$DIR/$f"
        [ -f "$p" ] || continue
        [ "$p.gz" -nt "$p" ] || gzip -9 -n -c "$p" >"$p.gz"
        [ "$p.br" -nt "$p" ] || brotli -q 11 -f -o "$p.br" "$p"
        raw=$((raw + $(stat -c %s "$p")))
        gz=$((gz + $(stat -c %s "$p.gz")))
        br=$((br + $(stat -c %s "$p.br")))
    done
    echo "$(mb $raw), $(mb $gz) with gzip, $(mb $br) with brotli"
}
echo "compress-web: the first frame's files are $(sizes index.html xiyou.js xiyou.wasm xiyou.data)"
echo "compress-web: after it $(sizes fonts/text-more.otf manifest.webmanifest sw.js icons/icon-192.png icons/icon-512.png icons/icon-180.png icons/maskable-512.png)"

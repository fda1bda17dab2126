#!/usr/bin/env bash
# Writes a brotli (.br) and a gzip (.gz) copy beside each file of the page, for servers that
# send them with Content-Encoding (scripts/serve-web.py does); a copy newer than its file is
# kept. Prints the page's transfer sizes: raw, gzip, brotli.
#   scripts/compress-web.sh WEB_DIR
set -euo pipefail
DIR="${1:?usage: compress-web.sh WEB_DIR}"
command -v brotli >/dev/null || { echo "compress-web: brotli is missing (scripts/build-web-deps.sh installs it)" >&2; exit 1; }
raw=0 gz=0 br=0
for f in index.html xiyou.js xiyou.wasm xiyou.data manifest.webmanifest; do
    p="$DIR/$f"
    [ -f "$p" ] || continue
    [ "$p.gz" -nt "$p" ] || gzip -9 -n -c "$p" >"$p.gz"
    [ "$p.br" -nt "$p" ] || brotli -q 11 -f -o "$p.br" "$p"
    raw=$((raw + $(stat -c %s "$p")))
    gz=$((gz + $(stat -c %s "$p.gz")))
    br=$((br + $(stat -c %s "$p.br")))
done
mb() { awk -v b="$1" 'BEGIN { printf "%.2f MB", b / 1048576 }'; }
echo "compress-web: the page is $(mb $raw), $(mb $gz) with gzip, $(mb $br) with brotli"

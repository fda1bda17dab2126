#!/usr/bin/env bash
# Checks that every C++ source of the game, its tools, tests, benchmarks and
# server is formatted as the repository's .clang-format says. Changes nothing;
# lists the files that differ and exits non-zero when there are any.
#   scripts/check-format.sh            from anywhere inside the repository
#   CLANG_FORMAT=clang-format-14 ...   to pick the binary
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

if [ ! -f .clang-format ]; then
    echo "check-format: no .clang-format in $ROOT" >&2
    exit 2
fi

# The tree is formatted with clang-format 14 (Debian's); other versions place
# a few things differently, so prefer it by name.
if [ -z "${CLANG_FORMAT:-}" ]; then
    for candidate in clang-format-14 clang-format; do
        if command -v "$candidate" >/dev/null 2>&1; then
            CLANG_FORMAT="$candidate"
            break
        fi
    done
fi
if [ -z "${CLANG_FORMAT:-}" ] || ! command -v "$CLANG_FORMAT" >/dev/null 2>&1; then
    echo "check-format: clang-format not found (scripts/install-deps.sh installs it)" >&2
    exit 2
fi

DIRS=()
for dir in src tools tests bench server; do
    [ -d "$dir" ] && DIRS+=("$dir")
done
if [ ${#DIRS[@]} -eq 0 ]; then
    echo "check-format: no source folders found" >&2
    exit 2
fi

mapfile -d '' FILES < <(find "${DIRS[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
if [ ${#FILES[@]} -eq 0 ]; then
    echo "check-format: no C++ files found" >&2
    exit 2
fi

# One clang-format per file, a few at a time; each prints its name when it
# would change the file. A file clang-format cannot read counts as unformatted.
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
export CLANG_FORMAT
mapfile -t BAD < <(printf '%s\0' "${FILES[@]}" |
    xargs -0 -r -n 1 -P "$JOBS" sh -c \
        '"$CLANG_FORMAT" --style=file --dry-run -Werror "$1" >/dev/null 2>&1 || printf "%s\n" "$1"' sh |
    sort)

if [ ${#BAD[@]} -gt 0 ]; then
    echo "check-format: ${#BAD[@]} of ${#FILES[@]} files are not formatted (.clang-format, $CLANG_FORMAT):" >&2
    printf '  %s\n' "${BAD[@]}" >&2
    echo "check-format: fix with: $CLANG_FORMAT -i FILE..." >&2
    exit 1
fi
echo "check-format: ${#FILES[@]} files formatted"

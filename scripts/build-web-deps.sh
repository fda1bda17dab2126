#!/usr/bin/env bash
# Fetches the browser build's libraries as Debian source packages and builds them with
# Emscripten into build/web-deps/prefix (kept between builds: a second run does nothing).
# The machine's package configuration is left alone: apt reads a private source list
# and keeps its lists in a private state directory under build/web-deps/apt.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
DEPS="${XIYOU_WEB_DEPS:-$ROOT/build/web-deps}"
PREFIX="$DEPS/prefix"
SRC="$DEPS/src"
APTDIR="$DEPS/apt"
JOBS="${JOBS:-6}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"


# Source package name, and the library the build leaves in the prefix when done.
PACKAGES=(zlib libpng1.6 freetype libsodium libsdl2 libsdl2-ttf libsdl2-mixer)

# The tools: Emscripten, the source unpacker, autotools (libsodium's source comes without
# its configure script), the font subsetter, the picture comparer, the browser the tests drive
# and Node with npm for the driver (playwright-core, pinned in tests/e2e-web/package-lock.json);
# brotli for the page's compressed copies; oggenc for the page's sounds.
TOOLS=(emscripten dpkg-dev autoconf automake libtool fonttools python3-pil chromium nodejs brotli vorbis-tools)
missing=()
for pkg in "${TOOLS[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done
# Debian's npm unless the machine already has an npm of its own.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
    echo "build-web-deps: installing ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

mkdir -p "$PREFIX" "$SRC" "$APTDIR/state/lists/partial" "$APTDIR/cache/archives/partial"

APT_OPTS=(-o "Dir::Etc::SourceList=$APTDIR/sources.list" -o "Dir::Etc::SourceParts=$APTDIR/none"
          -o "Dir::State=$APTDIR/state" -o "Dir::Cache=$APTDIR/cache"
          -o "Dir::State::status=/var/lib/dpkg/status" -o "APT::Sandbox::User=root")

fetch_sources() {
    mkdir -p "$APTDIR/none"
    cat >"$APTDIR/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
LIST
    if [ ! -f "$APTDIR/updated" ]; then
        apt-get "${APT_OPTS[@]}" update -qq
        touch "$APTDIR/updated"
    fi
    for pkg in "${PACKAGES[@]}"; do
        if ! ls -d "$SRC/$pkg"/*/ >/dev/null 2>&1; then
            mkdir -p "$SRC/$pkg"
            # The newest source first (security updates); when its files are missing on the
            # archive, the point release's source is used instead.
            if ! (cd "$SRC/$pkg" && apt-get "${APT_OPTS[@]}" source -qq "$pkg"); then
                echo "build-web-deps: newest $pkg source missing, using the point release" >&2
                rm -rf "${SRC:?}/$pkg"/*
                (cd "$SRC/$pkg" && apt-get "${APT_OPTS[@]}" source -qq -t bookworm "$pkg/bookworm")
            fi
        fi
    done
}

srcdir() { ls -d "$SRC/$1"/*/ | head -1; }
done_mark() { echo "$DEPS/done-$1"; }

build_zlib() {
    local d; d="$(srcdir zlib)"
    (cd "$d" && emconfigure ./configure --static --prefix="$PREFIX" && emmake make -j"$JOBS" libz.a &&
        emmake make install)
}

build_libpng() {
    local d; d="$(srcdir libpng1.6)"
    (cd "$d" && CPPFLAGS="-I$PREFIX/include" LDFLAGS="-L$PREFIX/lib" \
        emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$PREFIX" \
        --disable-shared --enable-static --disable-hardware-optimizations &&
        emmake make -j"$JOBS" libpng16.la && emmake make install-libLTLIBRARIES install-nodist_pkgincludeHEADERS install-pkgincludeHEADERS install-pkgconfigDATA &&
        ln -sf libpng16.a "$PREFIX/lib/libpng.a" && ln -sf libpng16/png.h "$PREFIX/include/png.h" &&
        ln -sf libpng16/pngconf.h "$PREFIX/include/pngconf.h" &&
        ln -sf libpng16/pnglibconf.h "$PREFIX/include/pnglibconf.h")
}

build_freetype() {
    local d; d="$(srcdir freetype)"
    rm -rf "$d/build-web"
    emcmake cmake -S "$d" -B "$d/build-web" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON \
        -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
        -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
        -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" \
        -DPNG_LIBRARY="$PREFIX/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$PREFIX/include"
    cmake --build "$d/build-web" -j"$JOBS"
    cmake --install "$d/build-web"
}

build_libsodium() {
    local d; d="$(srcdir libsodium)"
    [ -x "$d/configure" ] || (cd "$d" && autoreconf -fi)
    (cd "$d" && emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$PREFIX" \
        --disable-shared --enable-static --disable-ssp --disable-asm --without-pthreads \
        --enable-minimal=no && emmake make -j"$JOBS" && emmake make install)
}

build_libsdl2() {
    local d; d="$(srcdir libsdl2)"
    rm -rf "$d/build-web"
    emcmake cmake -S "$d" -B "$d/build-web" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
        -DSDL_ATOMIC=OFF
    cmake --build "$d/build-web" -j"$JOBS"
    cmake --install "$d/build-web"
}

build_libsdl2_ttf() {
    local d; d="$(srcdir libsdl2-ttf)"
    rm -rf "$d/build-web"
    emcmake cmake -S "$d" -B "$d/build-web" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
        -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
        -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -Dfreetype_DIR="$PREFIX/lib/cmake/freetype" \
        -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2"
    cmake --build "$d/build-web" -j"$JOBS"
    cmake --install "$d/build-web"
}

# The mixer with only what the game's sounds need: Ogg Vorbis through the stb_vorbis decoder
# the source package keeps (no libogg or libvorbis), and WAV.
build_libsdl2_mixer() {
    local d; d="$(srcdir libsdl2-mixer)"
    rm -rf "$d/build-web"
    emcmake cmake -S "$d" -B "$d/build-web" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
        -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
        -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
        -DSDL2MIXER_WAVPACK=OFF \
        -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"
    cmake --build "$d/build-web" -j"$JOBS"
    cmake --install "$d/build-web"
}

# Header-only libraries: the Debian headers the desktop build uses, copied into the
# prefix so the browser build never looks into the machine's /usr/include.
copy_headers() {
    for dir in nlohmann utf8cpp fmt; do
        if [ ! -d "$PREFIX/include/$dir" ]; then
            if [ ! -d "/usr/include/$dir" ]; then
                echo "build-web-deps: /usr/include/$dir is missing (make deps installs it)" >&2
                exit 1
            fi
            cp -r "/usr/include/$dir" "$PREFIX/include/$dir"
        fi
    done
}

# The browser tests' driver, exactly as the lock file pins it; installed again only when the
# lock file changed since.
install_test_driver() {
    local dir="$ROOT/tests/e2e-web"
    local mark="$dir/node_modules/.xiyou-package-lock.json"
    if ! cmp -s "$dir/package-lock.json" "$mark" 2>/dev/null; then
        echo "build-web-deps: installing the browser tests' driver (npm ci)"
        (cd "$dir" && npm ci --no-audit --no-fund --silent)
        cp "$dir/package-lock.json" "$mark"
    fi
}

install_test_driver
fetch_sources
mkdir -p "$PREFIX/include"
copy_headers
for pkg in "${PACKAGES[@]}"; do
    if [ ! -f "$(done_mark "$pkg")" ]; then
        echo "build-web-deps: building $pkg"
        fn="build_${pkg%1.6}"
        "${fn//-/_}"
        touch "$(done_mark "$pkg")"
    fi
done
# What was built, for the record: the versions in use must not fall behind the machine's
# own (security-fixed) packages where the archive has their sources.
for pkg in "${PACKAGES[@]}"; do
    d="$(srcdir "$pkg")"
    echo "$pkg $(cd "$d" && dpkg-parsechangelog -S Version)"
done >"$DEPS/versions.txt"
echo "build-web-deps: libraries in $PREFIX:"
sed 's/^/    /' "$DEPS/versions.txt"

#!/usr/bin/env bash
# The WebAssembly build's libraries: Debian's emscripten, and SDL2 (+image, ttf, mixer),
# FreeType, SQLite, expat, libpng and zlib built with it from Debian's own source packages.
# Emscripten's ports download from the internet, so none is used.
#
# Everything lands in a cache outside the source tree (QUIRNEL_WEB_CACHE, default
# ~/.cache/quirnel-web): the sources under src/, one install prefix per emscripten version,
# and a stamp per library and source version, so a second run only checks the stamps.
# Prints the prefix on its last line.
set -euo pipefail

cache=${QUIRNEL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quirnel-web}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 6 ] && jobs=6

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
    echo "web-deps: need root or sudo to install packages" >&2; exit 1; fi
fi
export DEBIAN_FRONTEND=noninteractive

# The build's tools: emscripten, dpkg-source to unpack, tclsh to make SQLite's single file.
tools=(emscripten dpkg-dev tcl cmake make python3 xz-utils)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web-deps: installing ${missing[*]}" >&2
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Source packages come from the same archive as the binaries: a deb-src entry of our own,
# made from the system's first deb822 entry for the Debian archive (its files stay as they are).
src_list=/etc/apt/sources.list.d/quirnel-src.sources
srcpkgs=(zlib libpng1.6 expat sqlite3 freetype libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer)
src_version() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/{print $2}' | sort -V | tail -1; }
if [ ! -f "$src_list" ] || [ -z "$(src_version libsdl2)" ]; then
  base=$(grep -l '^Types:.*deb' /etc/apt/sources.list.d/*.sources 2>/dev/null | grep -v quirnel-src | head -1 || true)
  uri=http://deb.debian.org/debian suites=bookworm key=/usr/share/keyrings/debian-archive-keyring.gpg
  if [ -n "$base" ]; then
    uri=$(awk '/^URIs:/{print $2; exit}' "$base")
    suites=$(awk '/^Suites:/{$1=""; print substr($0,2); exit}' "$base")
    key=$(awk '/^Signed-By:/{print $2; exit}' "$base")
  elif [ -r /etc/os-release ]; then
    . /etc/os-release
    suites=${VERSION_CODENAME:-bookworm}
  fi
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
    "$uri" "$suites" "$key" | $sudo tee "$src_list" >/dev/null
  $sudo apt-get update -qq
fi

em_version=$(emcc --version 2>/dev/null | awk 'NR==1{print ($NF=="()" ? $(NF-1) : $NF)}')
prefix="$cache/emscripten-$em_version"
stamps="$prefix/stamps"
mkdir -p "$cache/src" "$cache/build" "$prefix" "$stamps"
# Emscripten keeps its compiled system libraries in a cache that must be writable.
export EM_CACHE="$cache/em-cache-$em_version"
if [ ! -d "$EM_CACHE" ]; then
  mkdir -p "$EM_CACHE"
  if [ -d /usr/share/emscripten/cache ]; then cp -a /usr/share/emscripten/cache/. "$EM_CACHE/" 2>/dev/null || true; fi
fi

# Unpacks a source package into src/<name>-<version>, once; echoes the folder.
unpack() {
  local pkg=$1 version=$2 dir="$cache/src/$1-$2"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$cache/src/dl-$pkg"
    mkdir -p "$cache/src/dl-$pkg"
    # apt fetches as its own unprivileged user where it can write.
    chmod a+rwx "$cache/src/dl-$pkg" 2>/dev/null || true
    (cd "$cache/src/dl-$pkg" && apt-get source -qq --download-only "$pkg=${version/_/:}" >/dev/null)
    dpkg-source --no-check -x "$cache/src/dl-$pkg"/*.dsc "$dir" >/dev/null
    rm -rf "$cache/src/dl-$pkg"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

cmake_lib() {  # source dir, build dir, extra cmake arguments
  local srcdir=$1 builddir=$2
  shift 2
  rm -rf "$builddir"
  emcmake cmake -S "$srcdir" -B "$builddir" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$builddir.log" 2>&1 ||
    { tail -30 "$builddir.log" >&2; return 1; }
  # expat's security fixes test "#if XML_DTD == 1", which its CMake header leaves empty.
  [ -f "$builddir/expat_config.h" ] && sed -i 's/^#define XML_DTD *$/#define XML_DTD 1/' "$builddir/expat_config.h"
  cmake --build "$builddir" -j "$jobs" >>"$builddir.log" 2>&1 || { tail -30 "$builddir.log" >&2; return 1; }
  cmake --install "$builddir" >>"$builddir.log" 2>&1 || { tail -30 "$builddir.log" >&2; return 1; }
}

# zlib's few sources, compiled directly (Debian's tree lacks the files its CMake wants on Windows).
build_zlib() {
  rm -rf "$2" && mkdir -p "$2" "$prefix/lib" "$prefix/include"
  local objects=() c
  # Only the stream functions: nothing here reads or writes .gz files.
  for c in adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 -DHAVE_STDARG_H -c "$1/$c.c" -o "$2/$c.o" || return 1
    objects+=("$2/$c.o")
  done
  rm -f "$prefix/lib/libz.a"
  emar rcs "$prefix/lib/libz.a" "${objects[@]}"
  cp "$1/zlib.h" "$1/zconf.h" "$prefix/include/"
}
build_libpng1.6() {
  cmake_lib "$1" "$2" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}
build_expat() {
  cmake_lib "$1/expat" "$2" -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
    -DEXPAT_BUILD_DOCS=OFF -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_FUZZERS=OFF -DEXPAT_BUILD_PKGCONFIG=ON
}
# SQLite's one-file form is made natively from the full tree (it needs tclsh), then compiled.
build_sqlite3() {
  rm -rf "$2" && mkdir -p "$2"
  (cd "$2" && "$1/configure" --disable-tcl >"$2.log" 2>&1 && make -j "$jobs" sqlite3.c >>"$2.log" 2>&1) ||
    { tail -30 "$2.log" >&2; return 1; }
  # One page holds the database alone: exclusive locking keeps WAL's index in memory rather
  # than in a shared mapping, which the browser's file system lacks.
  emcc -O2 -c "$2/sqlite3.c" -o "$2/sqlite3.o" -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 \
    -DSQLITE_DEFAULT_LOCKING_MODE=1
  mkdir -p "$prefix/lib" "$prefix/include" "$prefix/lib/pkgconfig"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$2/sqlite3.o"
  cp "$2/sqlite3.h" "$2/sqlite3ext.h" "$prefix/include/" 2>/dev/null || cp "$2/sqlite3.h" "$prefix/include/"
}
build_freetype() {
  cmake_lib "$1" "$2" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix" \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}
build_libsdl2() {
  # No threads: the page must run without cross-origin isolation.
  cmake_lib "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_PTHREADS=OFF
}
build_libsdl2-image() {
  cmake_lib "$1" "$2" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_SVG=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}
build_libsdl2-ttf() {
  cmake_lib "$1" "$2" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include"
}
build_libsdl2-mixer() {
  # Only what the game plays (MP3 through the built-in dr_mp3, and WAV): no external codec.
  cmake_lib "$1" "$2" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}

for pkg in "${srcpkgs[@]}"; do
  version=$(src_version "$pkg")
  [ -n "$version" ] || { echo "web-deps: no source package $pkg in the package lists" >&2; exit 1; }
  # Epochs ("1:") are no part of a folder name.
  version=${version//:/_}
  # Keyed by the source version and by how it is built, so a changed recipe rebuilds it.
  recipe=$(declare -f "build_$pkg" cmake_lib | sha1sum | cut -c1-10)
  stamp="$stamps/$pkg-$version-$recipe"
  [ -f "$stamp" ] && continue
  echo "web-deps: building $pkg $version for WebAssembly" >&2
  dir=$(unpack "$pkg" "$version")
  "build_$pkg" "$dir" "$cache/build/$pkg-$version" || { echo "web-deps: $pkg failed to build" >&2; exit 1; }
  rm -f "$stamps/$pkg-"*
  touch "$stamp"
done
echo "$prefix"

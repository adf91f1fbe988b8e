#!/usr/bin/env bash
# Builds the web page into BUILD (default build-web): the libraries first (tools/web-deps.sh,
# seconds once cached), then the game with Debian's emscripten.
set -euo pipefail
build=${1:-build-web}
jobs=${2:-$(nproc 2>/dev/null || echo 2)}
prefix=$(JOBS=$jobs tools/web-deps.sh | tail -1)
# The same writable emscripten cache the libraries were built with.
export EM_CACHE="$(dirname "$prefix")/em-cache-${prefix##*/emscripten-}"
# Emscripten's JavaScript tools need Debian's node modules, which a node from elsewhere misses.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
emcmake cmake -S . -B "$build" -DQUIRNEL_WEB=ON -DQUIRNEL_WEB_PREFIX="$prefix" \
  -DCMAKE_BUILD_TYPE=Release -DQUIRNEL_WERROR=ON >"$build.configure.log" 2>&1 ||
  { cat "$build.configure.log" >&2; exit 1; }
rm -f "$build.configure.log"
cmake --build "$build" -j "$jobs"

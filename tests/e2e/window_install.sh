#!/usr/bin/env bash
# `cmake --install` gives a self-contained tree: the binary, its assets where it looks for
# them, the launcher entry and the icon. The tree still runs after being moved elsewhere,
# started from another working directory without --assets.
# Usage: window_install.sh QUIRNEL_BINARY ASSETS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
require_binary "${1:-}"
binary=$1
build=$(dirname "$binary")
[ -f "$build/cmake_install.cmake" ] || { echo "SKIP: $build is not a CMake build directory"; exit 0; }

open_scratch
cmake --install "$build" --prefix "$work/prefix" >"$log" 2>&1 || fail "cmake --install failed"
for f in games/quirnel share/quirnel/assets/mapreg share/quirnel/assets/sheet_a.plist \
         share/applications/quirnel.desktop share/icons/hicolor/256x256/apps/quirnel.png \
         share/metainfo/invalid.quirnel.quirnel.metainfo.xml; do
  [ -e "$work/prefix/$f" ] || fail "installed tree lacks $f"
done
for f in share/doc/quirnel/copyright share/doc/quirnel/changelog.gz share/man/man6/quirnel.6.gz; do
  [ -s "$work/prefix/$f" ] || fail "installed tree lacks $f"
done
grep -q "License: OFL-1.1" "$work/prefix/share/doc/quirnel/copyright" || fail "copyright names no font licence"
grep -q '^Exec=quirnel' "$work/prefix/share/applications/quirnel.desktop" || fail "launcher entry does not start quirnel"
grep -q '^Icon=quirnel$' "$work/prefix/share/applications/quirnel.desktop" || fail "launcher entry names no icon"
check_png "$work/prefix/share/icons/hicolor/256x256/apps/quirnel.png" 256 256

mv "$work/prefix" "$work/moved"
(cd / && "$work/moved/games/quirnel" --headless --profile "$work/profile" --screenshot "$work/shot.png" --after 2) \
  >"$log" 2>&1 || fail "the installed quirnel exited with $?"
check_png "$work/shot.png" 1080 1920
echo "PASS: installed tree runs from $work/moved"

#!/usr/bin/env bash
# The executable started headless draws its first screen offscreen and saves it: a PNG of
# the headless frame size (1080 x 1920) with real content. Pixel-level checks of the same
# picture (background, label glyphs) are in tests/engine/test_sdl_screenshot.cpp.
# Usage: window_headless.sh QUIRNEL_BINARY ASSETS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
open_test "$@"
"$binary" --headless --assets "$assets" --profile "$work/profile" --screenshot "$work/shot.png" --after 2 \
  >"$log" 2>&1 || fail "quirnel --headless --screenshot exited with $?"
check_png "$work/shot.png" 1080 1920
echo "PASS: headless screenshot $(stat -c %s "$work/shot.png") bytes"

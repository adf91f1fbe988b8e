#!/usr/bin/env bash
# The window backend on a virtual X display: the executable opens its portrait window,
# runs real frames for a second and saves what it draws.
# Usage: window_xvfb.sh QUIRNEL_BINARY ASSETS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
open_test "$@"
require_xvfb
on_xvfb 1280x1024 \
  "$binary" --assets "$assets" --profile "$work/profile" --screenshot "$work/shot.png" --after 2 \
  >"$log" 2>&1 || fail "quirnel in a window under Xvfb exited with $?"
check_png "$work/shot.png"
echo "PASS: window screenshot $(stat -c %s "$work/shot.png") bytes"

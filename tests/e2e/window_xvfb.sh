#!/usr/bin/env bash
# The window backend on a virtual X display: the executable opens its portrait window,
# runs real frames for a second and saves what it draws.
# Usage: window_xvfb.sh QUIRNEL_BINARY ASSETS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
open_test "$@"
require_xvfb
# No sound card in CI: the dummy driver keeps the mixer quiet instead of ALSA complaining.
# Sanitizer builds: X11 and D-Bus keep a few allocations in libraries SDL unloads at exit,
# which no suppression can name, so leak checks stay with the headless runs.
SDL_AUDIODRIVER=dummy LSAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$binary" --assets "$assets" --profile "$work/profile" --screenshot "$work/shot.png" --after 2 \
  >"$log" 2>&1 || fail "quirnel in a window under Xvfb exited with $?"
check_png "$work/shot.png"
echo "PASS: window screenshot $(stat -c %s "$work/shot.png") bytes"

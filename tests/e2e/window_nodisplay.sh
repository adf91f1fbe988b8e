#!/usr/bin/env bash
# Without a display the window build says so and exits 2 at once, whichever video driver SDL
# would fall back to; without a sound device it says so in one line and plays silently.
# Usage: window_nodisplay.sh QUIRNEL_BINARY ASSETS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
open_test "$@"
for driver in "" offscreen dummy; do
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER="$driver" LSAN_OPTIONS=detect_leaks=0 \
    timeout 20 "$binary" --assets "$assets" --profile "$work/profile" >"$log" 2>&1 || status=$?
  [ "$status" -eq 2 ] || fail "no display (SDL_VIDEODRIVER='$driver'): exit $status, expected 2"
  grep -q "no display to open a window on; try --headless" "$log" || fail "no display (SDL_VIDEODRIVER='$driver'): no word"
done

if command -v xvfb-run >/dev/null 2>&1; then
  SDL_AUDIODRIVER=no-such-driver LSAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$binary" --assets "$assets" --profile "$work/profile" --screenshot "$work/shot.png" --after 0.5 \
    >"$log" 2>&1 || fail "quirnel without a sound device exited with $?"
  [ "$(grep -c 'no sound device' "$log")" -eq 1 ] || fail "no sound device: expected one line saying so"
  check_png "$work/shot.png"
fi
echo "PASS: no display exits 2, no sound plays silently"

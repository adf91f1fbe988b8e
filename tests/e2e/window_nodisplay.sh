#!/usr/bin/env bash
# Without a display the window build says so in one line and exits 2 at once, whichever video
# driver SDL would fall back to, and writes nothing to the profile; without a sound device it
# says so in one line and plays silently. Nothing else reaches the terminal: the log lines
# go to the profile's host.log (and to standard error with --verbose).
# Usage: window_nodisplay.sh QUIRNEL_BINARY ASSETS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
open_test "$@"
no_display="quirnel: no display to open a window on; try --headless"
for driver in "" offscreen dummy; do
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR SDL_VIDEODRIVER="$driver" LSAN_OPTIONS=detect_leaks=0 \
    timeout 20 "$binary" --assets "$assets" --profile "$work/profile" >"$log" 2>&1 || status=$?
  [ "$status" -eq 2 ] || fail "no display (SDL_VIDEODRIVER='$driver'): exit $status, expected 2"
  [ "$(cat "$log")" = "$no_display" ] || fail "no display (SDL_VIDEODRIVER='$driver'): said more or less than the one line"
  [ ! -e "$work/profile" ] || fail "no display (SDL_VIDEODRIVER='$driver'): the profile was made"
done

if command -v xvfb-run >/dev/null 2>&1; then
  SDL_AUDIODRIVER=no-such-driver LSAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$binary" --assets "$assets" --profile "$work/profile" --screenshot "$work/shot.png" --after 0.5 \
    >"$log" 2>&1 || fail "quirnel without a sound device exited with $?"
  [ "$(cat "$log")" = "quirnel: no sound device; playing without sound" ] || fail "no sound device: expected one line saying so"
  check_png "$work/shot.png"
  grep -q "^main: quirnel .* native entry" "$work/profile/host.log" || fail "the entry's line is not in the profile's log"
  # The sound system this machine has (often none: ALSA then reports every device it
  # tries) says nothing on the terminal; --verbose shows the log lines too.
  for verbose in "" --verbose; do
    env -u SDL_AUDIODRIVER LSAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1280x1024x24" \
      "$binary" --assets "$assets" --profile "$work/profile" --screenshot "$work/shot.png" --after 0.5 $verbose \
      >"$log" 2>&1 || fail "quirnel $verbose exited with $?"
    if [ -z "$verbose" ]; then
      ! grep -v -x "quirnel: no sound device; playing without sound" "$log" || fail "a quiet start said more"
    else
      grep -q "^main: quirnel .* native entry" "$log" || fail "--verbose left out the log lines"
    fi
  done
fi
echo "PASS: no display exits 2, no sound plays silently"

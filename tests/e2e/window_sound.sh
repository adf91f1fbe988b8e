#!/usr/bin/env bash
# The sound library loads only when a sound device opens: a headless run never loads it (nor
# the codec libraries it brings), and a window loads it once its first frame is shown and
# plays through it (the disk driver's file holds the button's sound).
# Usage: window_sound.sh QUIRNEL_BINARY ASSETS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
open_test "$@"
mixer=libSDL2_mixer-2.0.so.0

LD_DEBUG=files "$binary" --headless --assets "$assets" --profile "$work/headless" --screenshot "$work/first.png" \
  --after 0 >"$log" 2>&1 || fail "quirnel --headless exited with $?"
grep -q "file=libSDL2-2.0.so.0 " "$log" || fail "LD_DEBUG listed no libraries"
! grep -q "file=$mixer " "$log" || fail "a headless run loaded $mixer"

require_xvfb
LSAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1280x1024x24" \
  env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/device.raw" LD_DEBUG=files \
  "$binary" --assets "$assets" --profile "$work/profile" --host consent=1 --script - \
  >"$work/answers" 2>"$log" <<'SCRIPT' || fail "quirnel in a window exited with $?"
wait 1
tapnode text=Accept
tapnode text=Accept
wait 2
tapnode text=Blocks
wait 1
quit
SCRIPT
grep -q '"tapped".*"text":"Blocks"' "$work/answers" || fail "the title's Blocks button was not tapped"
grep -q "file=$mixer .*dynamically loaded" "$log" || fail "the window did not load $mixer for its sound device"
# The disk device writes silence as zero bytes; the button's sound is not silence.
[ "$(tr -d '\0' <"$work/device.raw" | wc -c)" -gt 1000 ] || fail "the button's sound did not reach the device"
echo "PASS: headless runs without $mixer; a window loads it and plays"

#!/usr/bin/env bash
# The title's privacy button in a window under Xvfb: with an opener on $PATH the notice goes
# to it as one argument; with none it opens in the game and the back key closes it onto the
# title. Headless, the button only records the host call.
# Usage: window_privacy.sh QUIRNEL_BINARY ASSETS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
open_test "$@"
require_xvfb
mkdir -p "$work/bin" "$work/empty"
cat >"$work/bin/xdg-open" <<SH
#!/bin/sh
echo "\$#:\$1" >"$work/opened"
SH
chmod +x "$work/bin/xdg-open"
cat >"$work/script" <<'CMDS'
wait 1.5
tapnode frame=buttonPrivacy.png
wait 1
find text=Privacy notice
key back
wait 0.5
find text=Privacy notice
host
CMDS

run() {  # run PATH_FOR_THE_GAME [more flags]
  local path=$1
  shift
  rm -rf "$work/profile"
  on_xvfb 1280x1024 env PATH="$path" "$binary" --assets "$assets" --profile "$work/profile" --window 450x800 \
    --script "$work/script" "$@" >"$work/out" 2>>"$log" || fail "quirnel exited with $?"
}
panels() { grep -c '"text":"Privacy notice"' "$work/out" || true; }

run "$work/bin"
[ "$(cat "$work/opened" 2>/dev/null)" = "1:$(cd "$assets" && pwd)/privacy.txt" ] ||
  fail "the opener got '$(cat "$work/opened" 2>/dev/null)'"
[ "$(panels)" -eq 0 ] || fail "the notice opened in the game beside the opener"

run "$work/empty"
[ "$(sed -n 4p "$work/out" | grep -c '"text":"Privacy notice"')" -eq 1 ] || fail "no notice in the game: $(sed -n 4p "$work/out")"
[ "$(sed -n 7p "$work/out")" = '{"nodes":[]}' ] || fail "the back key left the notice up"

rm -f "$work/opened"
rm -rf "$work/profile"
{ head -3 "$work/script"; echo host; } >"$work/headless"
env PATH="$work/bin" "$binary" --headless --assets "$assets" --profile "$work/profile" --script "$work/headless" \
  >"$work/out" 2>>"$log" || fail "headless quirnel exited with $?"
grep -q '{"method":"visitPrivacy"' "$work/out" || fail "headless: the host call was not recorded"
[ ! -e "$work/opened" ] && [ "$(panels)" -eq 0 ] || fail "headless: the notice was opened"
echo "PASS: the opener gets the notice, the game shows it without one, headless records the call"

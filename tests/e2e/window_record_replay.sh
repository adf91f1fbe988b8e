#!/usr/bin/env bash
# A session played in a window under Xvfb with --record, then replayed headless from the
# recording on a fresh profile: the same board (every tile where it was) and the same score
# and statistics. The session starts a locked mode, drags three pieces and goes to the
# background and back, so every kind of recorded line is replayed.
# Usage: window_record_replay.sh QUIRNEL_BINARY ASSETS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
open_test "$@"
require_xvfb

cat >"$work/session" <<'SCRIPT'
wait 1.5
tapnode text=Triangles
wait 1.5
start t1
wait 2
drag 200 130 300 600 0.6
wait 1
background
wait 0.5
foreground
drag 480 130 480 650 0.6
wait 1
drag 760 130 650 600 0.6
wait 2
SCRIPT
# What both runs are asked at the end.
printf 'find type=GorvanTile\nsettings\n' >"$work/questions"
cat "$work/session" "$work/questions" >"$work/window-script"

on_xvfb 1280x1024 \
  "$binary" --assets "$assets" --window 540x960 --profile "$work/window-profile" --seed 5 \
  --record "$work/recording" --script "$work/window-script" \
  >"$work/window-answers" 2>"$log" || fail "the recorded window session exited with $?"

grep -q '^seed 5$' "$work/recording" || fail "the recording does not start with the seed"
grep -q '^window 540 960$' "$work/recording" || fail "the recording lacks the play area"
for line in '^start t1$' '^down ' '^move ' '^up ' '^background$' '^foreground$' '^frames '; do
  grep -q "$line" "$work/recording" || fail "the recording has no line matching $line"
done

cat "$work/recording" "$work/questions" >"$work/replay-script"
"$binary" --headless --assets "$assets" --profile "$work/replay-profile" --script "$work/replay-script" \
  >"$work/replay-answers" 2>"$log" ||
  fail "the headless replay exited with $?"

tail -n 2 "$work/window-answers" >"$work/window-end"
tail -n 2 "$work/replay-answers" >"$work/replay-end"
grep -q '"com.qv.grvn.hscore.t1":[1-9]' "$work/window-end" || fail "the window session placed no piece: $(cat "$work/window-end")"
cmp -s "$work/window-end" "$work/replay-end" ||
  fail "the replay differs: $(diff "$work/window-end" "$work/replay-end" | cut -c1-300)"
echo "PASS: a $(grep -c . "$work/recording")-line window recording replays headless to the same board and score"

#!/usr/bin/env bash
# Two autoplay games recorded with --record (a locked mode, so the recording holds the bot's
# start and seed lines as well as its touches), replayed headless from the recording on a
# fresh profile: both profiles end with the same stored values, key for key.
# Usage: autoplay_replay.sh QUIRNEL ASSETS
set -euo pipefail
quirnel=${1:?usage: autoplay_replay.sh QUIRNEL ASSETS}
assets=${2:?usage: autoplay_replay.sh QUIRNEL ASSETS}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  grep -v '^host:' "$work/log" 2>/dev/null | tail -5 | sed 's/^/  ! /'
  exit 1
}

"$quirnel" --headless --assets "$assets" --profile "$work/played" --autoplay 2 --mode t3 --seed 12 \
  --record "$work/recording" >"$work/games" 2>"$work/log" || fail "autoplay exited with $?"
grep -q '^start t3$' "$work/recording" || fail "the locked mode's start is not in the recording"
grep -q '^seed 13$' "$work/recording" || fail "the second game's seed is not in the recording"
"$quirnel" --headless --assets "$assets" --profile "$work/replayed" --script "$work/recording" \
  >/dev/null 2>"$work/log" || fail "the replay exited with $?"

python3 - "$work/played/settings.sqlite" "$work/replayed/settings.sqlite" <<'PY' || fail "the profiles differ"
import sqlite3, sys
played, replayed = (dict(sqlite3.connect(f).execute("select key, value from settings")) for f in sys.argv[1:3])
differ = sorted(k for k in played.keys() | replayed.keys() if played.get(k) != replayed.get(k))
for key in differ:
    print("  %s: played %s, replayed %s" % (key, played.get(key), replayed.get(key)))
if differ or "com.qv.grvn.hscore.t3" not in played:
    sys.exit(1)
PY
# The commands a recording holds besides touches, as the driver answers them mid-run.
printf 'wait 2\nseed 5\nclock 1800000000\nstart x9\nkey back sideways\nkey back down\nkey back up\n' |
  "$quirnel" --headless --assets "$assets" --profile "$work/driver" --script - >"$work/answers" 2>"$work/log" ||
  fail "the driver run exited with $?"
expected='{"time":2}
{"seed":5}
{"error":"clock belongs at the head of a script, where the launch takes it"}
{"error":"start takes one mode: o0 … t3, m10 or slide"}
{"error":"key back takes down or up, or nothing"}
{"time":2}
{"bye":true}'
[ "$(cat "$work/answers")" = "$expected" ] || fail "driver answers: $(cat "$work/answers")"
echo "PASS: $(grep -c '^down' "$work/recording") touches of two autoplay games replay to the same $(wc -l <"$work/games")-game profile"

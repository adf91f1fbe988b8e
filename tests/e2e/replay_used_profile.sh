#!/usr/bin/env bash
# A session recorded on a used profile that a killed run left with its write-ahead log beside
# it (no consent screen, so the bot's first seed line comes straight after the head), replayed
# five times on copies of that starting profile and once on a fresh one: every replay ends
# with the recorded run's stored values, key for key (best score, placed pieces, experience,
# counters).
# Usage: replay_used_profile.sh QUIRNEL ASSETS
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
open_test "$@"

run() { "$binary" --headless --assets "$assets" "$@"; }

# Used: past its first start, a tutorial-free game played.
run --profile "$work/used" --autoplay 1 --mode t3 --seed 3 >/dev/null 2>"$log" || fail "the first game exited with $?"

# A run killed mid-session leaves its log unfolded.
mkfifo "$work/commands"
"$binary" --headless --assets "$assets" --profile "$work/used" --script - <"$work/commands" >"$work/killed-answers" 2>"$log" &
killed=$!
exec 3>"$work/commands"
echo "wait 2" >&3
for _ in $(seq 100); do [ -s "$work/killed-answers" ] && break; sleep 0.05; done
kill -KILL "$killed"
wait "$killed" 2>/dev/null || true
exec 3>&-
[ -s "$work/used/settings.sqlite-wal" ] || fail "the killed run left no -wal beside the store"
cp -a "$work/used" "$work/start"

run --profile "$work/used" --autoplay 2 --mode t3 --seed 12 --record "$work/recording" >"$work/games" 2>"$log" ||
  fail "the recorded games exited with $?"
grep -q '"score":[1-9]' "$work/games" || fail "the recorded games scored nothing: $(cat "$work/games")"

replays=()
for i in 1 2 3 4 5; do
  cp -a "$work/start" "$work/replay$i"
  replays+=("$work/replay$i")
done
replays+=("$work/fresh")
for profile in "${replays[@]}"; do
  run --profile "$profile" --script "$work/recording" >/dev/null 2>"$log" || fail "the replay on $profile exited with $?"
done

python3 - "$work/used" "${replays[@]}" <<'PY' || fail "a replay ended elsewhere than its recording"
import os, sqlite3, sys
def store(profile):
    return dict(sqlite3.connect(os.path.join(profile, "settings.sqlite")).execute("select key, value from settings"))
recorded = store(sys.argv[1])
if not recorded.get("com.qv.grvn.hscore.t3"):
    sys.exit("the recorded run stored no best score")
bad = False
for profile in sys.argv[2:]:
    replayed = store(profile)
    for key in sorted(k for k in recorded.keys() | replayed.keys() if recorded.get(k) != replayed.get(k)):
        print("  %s %s: recorded %s, replayed %s" % (os.path.basename(profile), key, recorded.get(key), replayed.get(key)))
        bad = True
sys.exit(1 if bad else 0)
PY

# What the launch was told and what changed the frame mid-session are in the recording too:
# a replay given neither the mode, nor the host's banner, nor the resize lands where the
# recorded run did.
cat >"$work/session" <<'SCRIPT'
wait 1.5
drag 182 276 300 715 0.6
wait 1
window 720 1440
wait 1
drag 480 276 480 765 0.6
wait 1
drag 778 276 650 715 0.6
wait 2
SCRIPT
printf 'find type=GorvanTile\nsettings\nwindow\n' >"$work/questions"
cat "$work/session" "$work/questions" >"$work/asked"
run --profile "$work/start" --mode t1 --host banner=0.12 --window 540x960 --record "$work/told" --script "$work/asked" \
  >"$work/told-answers" 2>"$log" || fail "the told session exited with $?"
cat "$work/told" "$work/questions" >"$work/told-replay"
run --profile "$work/told-fresh" --script "$work/told-replay" >"$work/told-replayed" 2>"$log" ||
  fail "the told replay exited with $?"
grep -q '"com.qv.grvn.hscore.t1":[1-9]' "$work/told-answers" || fail "the told session placed no piece"
[ "$(tail -n 3 "$work/told-answers" | head -n 2)" = "$(tail -n 3 "$work/told-replayed" | head -n 2)" ] ||
  fail "the told replay differs: $(diff <(tail -n 3 "$work/told-answers") <(tail -n 3 "$work/told-replayed") | cut -c1-300)"
# The replay's frame is the recorded play area: the same size, drawn at the same scale.
python3 - "$work/told-answers" "$work/told-replayed" <<'PY' || fail "the replay did not follow the resize"
import json, sys
told, replayed = (json.loads(open(f).read().splitlines()[-1]) for f in sys.argv[1:3])
sys.exit(0 if (told["area"][2:], told["scale"]) == (replayed["area"][2:], replayed["scale"]) else "%s / %s" % (told, replayed))
PY
echo "PASS: a recording on a used profile with a leftover -wal replays to the same $(grep -c . "$work/games")-game store six times; mode, host answers and a resize replay too"

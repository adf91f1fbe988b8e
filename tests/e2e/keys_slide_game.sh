#!/usr/bin/env bash
# A whole Block Slide game from the title on a fresh profile with key presses alone, its
# tutorial first: the cursor walks the blocks, Return takes one, Left and Right slide it,
# Return drops it, until the level-end box comes up; its menu button (by keys) leads back to
# the title. The run is recorded, and the recording (key lines, no touches) replays headless
# to the same records.
# Usage: keys_slide_game.sh QUIRNEL ASSETS
set -euo pipefail

quirnel=${1:?usage: keys_slide_game.sh QUIRNEL ASSETS}
assets=${2:?usage: keys_slide_game.sh QUIRNEL ASSETS}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$(dirname "$0")" python3 - "$quirnel" "$assets" "$work" <<'PY'
import subprocess
import sys

from keyplay import SlideKeyPlayer

quirnel, assets, work = sys.argv[1:4]
player = SlideKeyPlayer([quirnel, "--headless", "--profile", work + "/profile", "--assets", assets, "--seed", "11",
                         "--record", work + "/recording", "--script", "-"])
ask = player.ask
player.wait(2)
player.press("text=Block Slide")
player.wait(3)
moves = player.play()
if moves < 3:
    sys.exit("only %d moves before the end" % moves)
if not player.nodes("tag=44739"):
    player.press("text=Close")
    player.wait(1)
player.press("frame=LevelEndButtonMenu.png")
player.wait(2)
if not player.nodes("text=Block Slide"):
    sys.exit("the menu button did not lead to the title")
played = ask("settings")["settings"]
ask("quit")
player.game.wait(30)

recording = open(work + "/recording").read().splitlines()
keys = [line for line in recording if line.startswith("key ")]
touches = [line for line in recording if line.split(" ")[0] in ("down", "move", "up", "cancel")]
if not keys or touches:
    sys.exit("the recording should hold keys and no touches: %d keys, %d touches" % (len(keys), len(touches)))
for expected in ("key Return down", "key Right down", "key Tab down", "key Up up"):
    if expected not in recording:
        sys.exit("the recording lacks '%s'" % expected)

replay = subprocess.run([quirnel, "--headless", "--profile", work + "/replay", "--assets", assets, "--script", "-"],
                        input="\n".join(recording) + "\nsettings\n", capture_output=True, text=True, timeout=120)
import json
replayed = json.loads(replay.stdout.strip().splitlines()[-1])["settings"]
# The time-played statistic counts the run's seconds, which the replay reaches by its own frames.
played.pop("c.qv.grvn.stats.t", None)
replayed.pop("c.qv.grvn.stats.t", None)
if played != replayed:
    differ = sorted(k for k in set(played) | set(replayed) if played.get(k) != replayed.get(k))
    sys.exit("the replay differs in %s" % differ)
print("%d moves, best %s, %d recorded key lines replayed to the same records" %
      (moves, played.get("com.qv.grvn.hscore.drifty"), len(keys)))
PY
echo "PASS: a Block Slide game by keys alone, recorded and replayed"

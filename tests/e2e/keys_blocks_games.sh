#!/usr/bin/env bash
# Whole games of Blocks on the square, hexagonal and triangular boards and of Make 10, from
# the title on a fresh profile with key presses alone: the focus ring opens the cards, each
# game's tutorial is played first, pieces go by number, arrows and Return until the level-end
# box comes up, whose menu button (pressed by keys) leads back; Escape goes up to the title.
# The profile is nine games short of the rating box, so the first game ends with it too and
# its Close is pressed by keys.
# Usage: keys_blocks_games.sh QUIRNEL ASSETS
set -euo pipefail

quirnel=${1:?usage: keys_blocks_games.sh QUIRNEL ASSETS}
assets=${2:?usage: keys_blocks_games.sh QUIRNEL ASSETS}
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT

PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$(dirname "$0")" python3 - "$quirnel" "$assets" "$profile" <<'PY'
import sqlite3
import subprocess
import sys

from keyplay import KeyPlayer

quirnel, assets, profile = sys.argv[1:4]
subprocess.run([quirnel, "--headless", "--profile", profile, "--assets", assets, "--script", "-"], input="quit\n",
               capture_output=True, text=True, timeout=60, check=True)
with sqlite3.connect(profile + "/settings.sqlite") as db:
    # The rating box comes with every tenth game.
    db.execute("insert or replace into settings(key, value) values('c.qv.grvn.rate.count', 9)")
player = KeyPlayer([quirnel, "--headless", "--profile", profile, "--assets", assets, "--seed", "7", "--script", "-"])
ask = player.ask

def best(key):
    return ask("settings")["settings"].get(key, 0)

ratings = 0

def finish_game(what, menu="frame=LevelEndButtonMenu.png"):
    global ratings
    if player.nodes("tag=6666"):
        ratings += 1
        # The rating box comes first now and then: Close leads on to the level-end box.
        player.press("text=Close")
        player.wait(1)
    if not player.nodes("tag=44739"):
        sys.exit(what + ": no level-end box")
    player.press(menu)
    player.wait(1.5)

games = [("Blocks", "8x8", "com.qv.grvn.hscore.o0"), ("Hexagons", "Small", "com.qv.grvn.hscore.h0"),
         ("Triangles", "Small", "com.qv.grvn.hscore.t0")]
player.wait(2)
for card, mode, record in games:
    player.press("text=" + card)
    player.wait(1.5)
    player.press("text=" + mode)
    player.wait(2)
    placed = player.play_blocks()
    if placed < 5:
        sys.exit("%s %s: only %d pieces before the end" % (card, mode, placed))
    finish_game(card)
    if not player.nodes("text=" + mode):
        sys.exit(card + ": the menu button did not lead to the sub-menu")
    player.key("Escape")
    player.wait(1.5)
    if not player.nodes("text=Make 10"):
        sys.exit(card + ": Escape did not lead to the title")
    if best(record) <= 0:
        sys.exit("%s: no best score recorded under %s" % (card, record))
    print("%s %s: %d pieces, best %d" % (card, mode, placed, best(record)))

player.press("text=Make 10")
player.wait(2)
placed = player.play_blocks()
finish_game("Make 10", "frame=LevelEndButtonMenuMake10.png")
if not player.nodes("text=Make 10"):
    sys.exit("Make 10: the menu button did not lead to the title")
print("Make 10: %d pieces, %d key presses in all" % (placed, player.presses))
if ratings != 1:
    sys.exit("the rating box came %d times, not once" % ratings)
if ask("key Escape").get("bye") is not True:
    sys.exit("Escape on the title did not end the run")
PY
echo "PASS: square, hexagonal, triangular and Make 10 games played from the title by keys alone"

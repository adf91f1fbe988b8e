#!/usr/bin/env bash
# Plays Block Slide from a fresh profile through the driver's touches only: the four guided
# moves of the tutorial, then slides until the game ends, and checks the level-end panel and
# the way back to the main menu. Usage: slide_game.sh QUIRNEL ASSETS [SHOTS_DIR]
set -euo pipefail

quirnel=${1:?usage: slide_game.sh QUIRNEL ASSETS [SHOTS_DIR]}
assets=${2:?usage: slide_game.sh QUIRNEL ASSETS [SHOTS_DIR]}
shots=${3:-}
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT

PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$(dirname "$0")" python3 - "$quirnel" "$assets" "$profile" "$shots" <<'PY'
import random, sys

from driver import Game, walk

quirnel, assets, profile, shots = sys.argv[1:5]
COLUMNS, ROWS = 8, 10

game = Game(
    [quirnel, "--headless", "--profile", profile, "--assets", assets, "--seed", "11",
     "--mode", "slide", "--script", "-"])
ask = game.ask

def board():
    """Blocks by (column, row) with their width, from the block layer's sprites."""
    nodes = walk(ask("dump")["tree"], [])
    layer = next((n for n in nodes if n.get("type") == "DragDragMap"), None)
    if layer is None:
        sys.exit("no Block Slide board on screen")
    inner = walk(layer, [])
    batch = next(n for n in inner if n.get("type") == "SpriteBatchNode" and n.get("box", [0, 0, 0, 0])[3] > 500)
    ox, oy = batch["box"][0], batch["box"][1]
    blocks, cell = {}, None
    for n in inner:
        frame = n.get("frame", "")
        if not frame.startswith("driftyBlock") or frame.startswith(("driftyBlockPre", "driftyBlock0")):
            continue
        if not n.get("visible"):
            continue
        x, y, w, h = n["box"]
        cell = h
        blocks[(round((x - ox) / h), round((y - oy) / h))] = (round(w / h), x + w / 2, y + h / 2)
    return blocks, cell, nodes

def slide(blocks, cell, column, row, to):
    width, cx, cy = blocks[(column, row)]
    ask("drag %f %f %f %f 0.3" % (cx, cy, cx + (to - column) * cell, cy))
    ask("wait 4")

for column, row, to in [(4, 0, 6), (0, 1, 1), (2, 1, 0), (3, 1, 0)]:
    ask("wait 1.5")
    blocks, cell, _ = board()
    if (column, row) not in blocks:
        sys.exit("tutorial block missing at %d,%d: %r" % (column, row, sorted(blocks)))
    slide(blocks, cell, column, row, to)
ask("wait 2")
settings = ask("settings")["settings"]
if settings.get("c.qv.slide.tut.s") != 3:
    sys.exit("tutorial not stored as done: %r" % settings.get("c.qv.slide.tut.s"))

random.seed(3)
moves = 0
while moves < 400:
    blocks, cell, nodes = board()
    if any(n.get("text") == "Game Over" for n in nodes):
        break
    free = []
    for (c, r), (w, _, _) in blocks.items():
        taken = set()
        for (c2, r2), (w2, _, _) in blocks.items():
            if r2 == r and c2 != c:
                taken.update(range(c2, c2 + w2))
        for t in (c - 1, c + 1):
            if 0 <= t and t + w <= COLUMNS and not taken & set(range(t, t + w)):
                free.append((c, r, t))
    if not free:
        ask("wait 2")
        continue
    slide(blocks, cell, *random.choice(free))
    moves += 1
    if shots and moves == 10:
        ask("screenshot %s/slide_in_play.png" % shots)
else:
    sys.exit("no game over after %d moves" % moves)
ask("wait 2")
nodes = walk(ask("dump")["tree"], [])
for expected in ("Score", "Game Over"):
    if not any(n.get("text") == expected for n in nodes):
        sys.exit("level-end panel lacks '%s'" % expected)
if shots:
    ask("screenshot %s/slide_level_end.png" % shots)
done = [c.get("args") for c in ask("host")["calls"] if c.get("method") == "driftyDone"]
# The load that opened the tutorial, the game after it, and its end.
if done.count([0, 0]) != 2 or len(done) != 3:
    sys.exit("expected two game start events and one game end event, saw %r" % done)

# The panel's menu button, below the top bar's one of the same name.
button = min((n for n in nodes if n.get("name") == "menu" and n.get("visible")), key=lambda n: n["box"][1])
x, y, w, h = button["box"]
ask("tap %f %f" % (x + w / 2, y + h / 2))
ask("wait 2")
if ask("key back").get("bye") is not True:
    sys.exit("the back key after leaving did not end the run on the main menu")
PY

#!/usr/bin/env bash
# Plays a Make 10 game from a fresh profile through the driver's touches only: the title's
# "Make 10" card, the two tutorial steps with their explanation boxes, then numbered pieces
# (a placement that makes a ten first, else any that fits) until the level-end box comes up.
# Usage: make_ten_game.sh QUIRNEL ASSETS [SHOTS_DIR]
set -euo pipefail

quirnel=${1:?usage: make_ten_game.sh QUIRNEL ASSETS [SHOTS_DIR]}
assets=${2:?usage: make_ten_game.sh QUIRNEL ASSETS [SHOTS_DIR]}
shots=${3:-}
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT

PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$(dirname "$0")" python3 - "$quirnel" "$assets" "$profile" "$shots" <<'PY'
import re, sys

from driver import Game, first, walk

quirnel, assets, profile, shots = sys.argv[1:5]
TILE = 128.0          # Make 10 cell in board points
LIFT = 204.0          # a dragged piece floats this far above the finger (plus half its height)
SIZE = 6
EXPLANATIONS = (29301, 29302)
LEVEL_END = 44739

game = Game(
    [quirnel, "--headless", "--profile", profile, "--assets", assets, "--seed", "11", "--script", "-"])
ask = game.ask

def scene_state():
    scene = first(walk(ask("dump")["tree"], []), type="GorvanScene")
    if scene is None:
        sys.exit("no Blocks screen on screen")
    return scene

def number_of(tile):
    for n in walk(tile, []):
        m = re.match(r"makeTenBlock(\d)\.png$", n.get("frame", ""))
        if m:
            return int(m.group(1))
    return 0

def board_of(scene):
    board = first(scene["children"], type="GorvanMap")
    bx, by, bw, bh = board["box"]
    cell = bw / SIZE
    filled, hints = {}, set()
    for n in walk(board, [])[1:]:
        if n["type"] != "GorvanTile":
            continue
        c, r = round((n["box"][0] - bx) / cell), round((n["box"][1] - by) / cell)
        if n["tag"] == 7373:
            hints.add((c, r))
        else:
            filled[(c, r)] = number_of(n)
    return (bx, by, cell), filled, hints

def pieces_of(scene):
    pieces = []
    for p in scene["children"]:
        if p["type"] != "GorvanTileSeq":
            continue
        tiles = [t for t in p.get("children", []) if t["type"] == "GorvanTile"]
        if not tiles:
            continue
        px, py, pw, ph = p["box"]
        side = tiles[0]["box"][2]
        cells = {(round((t["box"][0] - px) / side), round((t["box"][1] - py) / side)): number_of(t) for t in tiles}
        rest = side / TILE
        pieces.append({"box": p["box"], "cells": cells, "content": (pw / rest, ph / rest)})
    return pieces

def placements(piece, filled):
    for a in range(SIZE):
        for b in range(SIZE):
            covered = {(a + i, b + j): n for (i, j), n in piece["cells"].items()}
            if all(0 <= c < SIZE and 0 <= r < SIZE for c, r in covered) and not covered.keys() & filled.keys():
                yield (a, b), covered

def sums(cells):
    columns = [sum(n for (c, r), n in cells.items() if c == i) for i in range(SIZE)]
    rows = [sum(n for (c, r), n in cells.items() if r == i) for i in range(SIZE)]
    return columns + rows

def finger_at(piece, at, geometry):
    bx, by, cell = geometry
    scale = cell / TILE
    cw, ch = piece["content"]
    return (bx + at[0] * cell + cw * scale / 2, by + at[1] * cell + ch * scale / 2 - (ch / 2 + LIFT))

def start_of(piece):
    px, py, pw, ph = piece["box"]
    return px + pw / 2, py + ph / 2

def drop(piece, at, geometry):
    (sx, sy), (fx, fy) = start_of(piece), finger_at(piece, at, geometry)
    ask("drag %.3f %.3f %.3f %.3f 0.8" % (sx, sy, fx, fy))

# Holds a piece over a spot, takes a picture of the previewed sums and drops it there.
def hold_and_shoot(piece, at, geometry, path):
    (sx, sy), (fx, fy) = start_of(piece), finger_at(piece, at, geometry)
    ask("down %.3f %.3f" % (sx, sy))
    ask("wait 0.75")
    ask("move %.3f %.3f" % ((sx + fx) / 2, (sy + fy) / 2))
    ask("move %.3f %.3f" % (fx, fy))
    ask("wait 0.8")
    ask("screenshot " + path)
    ask("up %.3f %.3f" % (fx, fy))

ask("wait 2")
cards = ask("find frame=titleSlotTens1.png")["nodes"]
if not cards:
    sys.exit("no Make 10 card on the title")
x0 = min(n["box"][0] for n in cards)
x1 = max(n["box"][0] + n["box"][2] for n in cards)
cy = cards[0]["box"][1] + cards[0]["box"][3] / 2
ask("tap %.3f %.3f" % ((x0 + x1) / 2, cy))
ask("wait 1.5")

moves = tutorial_moves = explanations = 0
sums_shot = False
level_end = None
for turn in range(300):
    scene = scene_state()
    level_end = first(scene["children"], tag=LEVEL_END)
    if level_end:
        break
    if any(first(scene["children"], tag=t) for t in EXPLANATIONS):
        if shots and explanations == 0:
            ask("screenshot %s/make_ten_explanation.png" % shots)
        explanations += 1
        ask("tap 480 300")
        ask("wait 1.5")
        continue
    geometry, filled, hints = board_of(scene)
    best = None
    for piece in pieces_of(scene):
        for at, covered in placements(piece, filled):
            if hints and not covered.keys() <= hints:
                continue
            after = sums({**filled, **covered})
            tens = after.count(10)
            if best is None or tens > best[0]:
                best = (tens, piece, at, after)
    if best is None:
        ask("wait 1.0")  # game over: the boxes follow after a short wait
        continue
    tens, piece, at, after = best
    if shots and not sums_shot and not hints and tens and any(s > 10 for s in after):
        hold_and_shoot(piece, at, geometry, "%s/make_ten_sums.png" % shots)
        sums_shot = True
    else:
        drop(piece, at, geometry)
    moves += 1
    tutorial_moves += bool(hints)
    ask("wait 1.5")

if not level_end:
    sys.exit("no level-end box after %d moves" % moves)
texts = {n.get("text") for n in walk(level_end, [])}
for expected in ("Game Over", "Score"):
    if expected not in texts:
        sys.exit("level-end box lacks '%s'" % expected)
if tutorial_moves != 2 or explanations != 3:
    sys.exit("expected 2 tutorial moves and 3 explanations, saw %d and %d" % (tutorial_moves, explanations))
settings = ask("settings")["settings"]
if settings.get("c.qv.grvn.tut.m10") != 3:
    sys.exit("tutorial not stored as done: %r" % settings.get("c.qv.grvn.tut.m10"))
done = [c for c in ask("host")["calls"] if c["method"] == "numbersDone" and c["args"][1] == 1]
if len(done) != 1:
    sys.exit("expected one Make 10 game-done event, saw %d" % len(done))
if settings.get("com.qv.grvn.hscore.numbers", 0) != done[0]["args"][0]:
    sys.exit("best score %r is not the game's %r" % (settings.get("com.qv.grvn.hscore.numbers"), done[0]["args"][0]))
if shots:
    ask("wait 0.5")
    ask("screenshot %s/make_ten_level_end.png" % shots)
ask("key back")  # the box's play-again, as the back key does there
ask("wait 1.5")
if first(scene_state()["children"], tag=LEVEL_END):
    sys.exit("the back key left the level-end box up")
ask("quit")
game.wait(timeout=30)
print("1 passed, 0 failed: Make 10 game of %d moves reached the level-end box" % moves)
PY

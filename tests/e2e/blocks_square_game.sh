#!/usr/bin/env bash
# Plays a square 8 x 8 Blocks game from a fresh profile through the driver's touches only:
# the three tutorial steps first, then pieces wherever they fit until nothing fits, and
# checks that the level-end box comes up. Usage: blocks_square_game.sh QUIRNEL ASSETS [SHOTS_DIR]
set -euo pipefail

quirnel=${1:?usage: blocks_square_game.sh QUIRNEL ASSETS [SHOTS_DIR]}
assets=${2:?usage: blocks_square_game.sh QUIRNEL ASSETS [SHOTS_DIR]}
shots=${3:-}
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT

PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$(dirname "$0")" python3 - "$quirnel" "$assets" "$profile" "$shots" <<'PY'
import sys

from driver import Game, first, walk

quirnel, assets, profile, shots = sys.argv[1:5]
TILE = 102.0          # square cell in board points
LIFT = 204.0          # a dragged piece floats this far above the finger (plus half its height)
COLUMNS = ROWS = 8

game = Game(
    [quirnel, "--headless", "--profile", profile, "--assets", assets, "--seed", "7",
     "--mode", "o0", "--script", "-"])
ask = game.ask

def scene_state():
    tree = ask("dump")["tree"]
    scene = first(walk(tree, []), type="GorvanScene")
    if scene is None:
        sys.exit("no Blocks scene on screen")
    return scene

def board_of(scene):
    board = first(scene["children"], type="GorvanMap")
    bx, by, bw, bh = board["box"]
    cell = bw / COLUMNS
    filled, hints = set(), set()
    for n in walk(board, [])[1:]:
        if n["type"] != "GorvanTile":
            continue
        x, y = n["box"][0], n["box"][1]
        c, r = round((x - bx) / cell), round((y - by) / cell)
        (hints if n["tag"] == 7373 else filled).add((c, r))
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
        cells = {(round((t["box"][0] - px) / side), round((t["box"][1] - py) / side)) for t in tiles}
        rest = side / TILE
        pieces.append({"box": p["box"], "cells": cells, "content": (pw / rest, ph / rest)})
    return pieces

def placements(piece, filled):
    for a in range(COLUMNS):
        for b in range(ROWS):
            covered = {(a + i, b + j) for i, j in piece["cells"]}
            if all(0 <= c < COLUMNS and 0 <= r < ROWS for c, r in covered) and not covered & filled:
                yield (a, b), covered

def drop(piece, at, geometry):
    bx, by, cell = geometry
    scale = cell / TILE
    cw, ch = piece["content"]
    fx = bx + at[0] * cell + cw * scale / 2
    fy = by + at[1] * cell + ch * scale / 2 - (ch / 2 + LIFT)
    px, py, pw, ph = piece["box"]
    ask("drag %.3f %.3f %.3f %.3f 0.8" % (px + pw / 2, py + ph / 2, fx, fy))

ask("wait 1.5")
moves = tutorial_steps = 0
level_end = None
for turn in range(200):
    scene = scene_state()
    level_end = first(scene["children"], tag=44739)
    if level_end:
        break
    geometry, filled, hints = board_of(scene)
    choice = None
    for piece in pieces_of(scene):
        for at, covered in placements(piece, filled):
            if not hints or covered == hints:
                choice = (piece, at)
                break
        if choice:
            break
    if choice is None:
        ask("wait 1.0")  # game over: the boxes follow after a short wait
        continue
    drop(choice[0], choice[1], geometry)
    moves += 1
    tutorial_steps += bool(hints)
    ask("wait 1.5")
    if shots and moves == 8:
        ask("screenshot %s/square_in_play.png" % shots)

if not level_end:
    sys.exit("no level-end box after %d moves" % moves)
texts = {n.get("text") for n in walk(level_end, [])}
for expected in ("Game Over", "Score"):
    if expected not in texts:
        sys.exit("level-end box lacks '%s'" % expected)
if tutorial_steps != 3:
    sys.exit("expected the three tutorial steps, played %d" % tutorial_steps)
settings = ask("settings")["settings"]
if settings.get("c.qv.grvn.tut.o") != 4:
    sys.exit("tutorial not stored as done: %r" % settings.get("c.qv.grvn.tut.o"))
if settings.get("c.qv.grvn.stats.pg") != 1:
    sys.exit("expected one finished game, store says %r" % settings.get("c.qv.grvn.stats.pg"))
done = [c for c in ask("host")["calls"] if c["method"] == "boardDone" and c["args"][3] == 1]
if len(done) != 1:
    sys.exit("expected one game-done event, saw %d" % len(done))
if shots:
    ask("screenshot %s/square_level_end.png" % shots)
ask("quit")
game.wait(timeout=30)
print("1 passed, 0 failed: square game of %d moves reached the level-end box" % moves)
PY

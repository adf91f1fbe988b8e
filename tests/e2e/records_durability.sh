#!/usr/bin/env bash
# Kills a replayed game with SIGKILL at every disk sync in turn and checks that the player's
# records survive each kill: the store opens in place (nothing moved aside), every guarded
# pair passes its check, experience, level and hints are all old or all new, and no best
# score, games-played or total-points count went down.
#   records_durability.sh QUIRNEL ASSETS
# A profile is first used by one whole game; a second game on a copy of it is recorded as
# a driver script; every kill replays that script on a fresh copy of the used profile.
set -euo pipefail

quirnel=${1:?usage: records_durability.sh QUIRNEL ASSETS}
assets=${2:?usage: records_durability.sh QUIRNEL ASSETS}
command -v strace >/dev/null || { echo "strace is missing (tools/install-deps.sh installs it)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$(dirname "$0")" python3 - "$quirnel" "$assets" "$work" <<'PY'
import concurrent.futures, glob, json, os, shutil, subprocess, sys

import driver
from driver import walk

quirnel, assets, work = sys.argv[1:4]
TILE, LIFT, COLUMNS, ROWS = 102.0, 204.0, 8, 8
LEVEL_END_TAG, HINT_TAG = 44739, 7373
# The same seed and clock for every run, so a replay plays the recorded game exactly.
FLAGS = ["--headless", "--assets", assets, "--seed", "11", "--clock", "1800000000", "--mode", "o0"]
# value key, check key, guard constant, default value
GUARDS = [("c.qv.grvn.ex.q", "c.qv.grvn.ex.p", 104729113, 0),
          ("c.qv.grvn.pl.q", "c.qv.grvn.pl.p", 88172645, 0),
          ("c.qv.grvn.h.q", "c.qv.grvn.h.p", 61357219, 5)]
NEVER_DOWN = ["com.qv.grvn.hscore.o0", "c.qv.grvn.stats.pg", "c.qv.grvn.stats.tp"]


class Game(driver.Game):
    """One driver session; keeps every command that changes the game, for the replay."""

    def __init__(self, profile):
        super().__init__([quirnel, "--profile", profile, "--script", "-"] + FLAGS)
        self.script = []

    def ask(self, line, record=True):
        reply = super().ask(line)
        if record:
            self.script.append(line)
        return reply

    def quit(self):
        self.ask("quit")
        self.wait(timeout=30)


def play(game):
    """Greedy moves until the level-end box is up; the tutorial's hinted cells come first."""
    game.ask("wait 1.5")
    for _ in range(200):
        scene = next(n for n in walk(game.ask("dump", record=False)["tree"], []) if n["type"] == "GorvanScene")
        if any(c.get("tag") == LEVEL_END_TAG for c in scene["children"]):
            game.ask("wait 1.0")
            return
        board = next(c for c in scene["children"] if c["type"] == "GorvanMap")
        bx, by, bw, _ = board["box"]
        cell = bw / COLUMNS
        filled, hints = set(), set()
        for n in walk(board, [])[1:]:
            if n["type"] == "GorvanTile":
                at = (round((n["box"][0] - bx) / cell), round((n["box"][1] - by) / cell))
                (hints if n["tag"] == HINT_TAG else filled).add(at)
        move = None
        for p in scene["children"]:
            tiles = [t for t in p.get("children", []) if t["type"] == "GorvanTile"]
            if p["type"] != "GorvanTileSeq" or not tiles or move:
                continue
            px, py, pw, ph = p["box"]
            side = tiles[0]["box"][2]
            cells = {(round((t["box"][0] - px) / side), round((t["box"][1] - py) / side)) for t in tiles}
            for a in range(COLUMNS):
                for b in range(ROWS):
                    covered = {(a + i, b + j) for i, j in cells}
                    if all(0 <= c < COLUMNS and 0 <= r < ROWS for c, r in covered) and not covered & filled \
                            and (not hints or covered == hints):
                        move = (p, (a, b), side / TILE)
                        break
                if move:
                    break
        if move is None:
            game.ask("wait 1.0")  # nothing fits: the end-of-game boxes follow
            continue
        (px, py, pw, ph), (a, b), rest = move[0]["box"], move[1], move[2]
        cw, ch = pw / rest, ph / rest
        scale = cell / TILE
        fx = bx + a * cell + cw * scale / 2
        fy = by + b * cell + ch * scale / 2 - (ch / 2 + LIFT)
        game.ask("drag %.3f %.3f %.3f %.3f 0.8" % (px + pw / 2, py + ph / 2, fx, fy))
        game.ask("wait 1.5")
    sys.exit("no level-end box after 200 turns")


def settings_of(profile):
    """Opens the store the way the game does and lists it; the store must open in place."""
    out = subprocess.run([quirnel, "--profile", profile, "--script", "-"] + FLAGS, input="settings\nquit\n",
                         capture_output=True, text=True, timeout=60).stdout.splitlines()
    moved = glob.glob(os.path.join(profile, "*.broken-*"))
    if moved:
        return None, "the store was moved aside: %s" % moved
    return json.loads(out[0])["settings"], None


def guarded(values, guard):
    value_key, check_key, constant, default = guard
    value = values.get(value_key, default)
    check = values.get(check_key, constant - 2 * default)
    return value if value == int((constant - check) / 2) else None


def triple(values):
    return tuple(guarded(values, g) for g in GUARDS)


used = os.path.join(work, "used")
first = Game(used)
play(first)
first.quit()
before, _ = settings_of(used)

recording = os.path.join(work, "recording")
shutil.copytree(used, recording)
second = Game(recording)
play(second)
second.quit()
after, _ = settings_of(recording)
script = os.path.join(work, "game.txt")
with open(script, "w") as f:
    f.write("\n".join(second.script + ["quit"]) + "\n")
if after["c.qv.grvn.stats.pg"] != before["c.qv.grvn.stats.pg"] + 1:
    sys.exit("the recorded game did not finish")


def kill_at(sync):
    """Replays the game on a copy of the used profile, killed at its sync-th disk sync."""
    profile = os.path.join(work, "kill-%d" % sync)
    shutil.copytree(used, profile)
    run = subprocess.run(["strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=fsync,fdatasync",
                          "-e", "inject=fsync,fdatasync:signal=SIGKILL:when=%d" % sync,
                          quirnel, "--profile", profile, "--script", script] + FLAGS,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    killed = run.returncode in (-9, 137)
    values, problem = settings_of(profile)
    problems = [problem] if problem else []
    if values is not None:
        for g in GUARDS:
            if guarded(values, g) is None:
                problems.append("the pair %s / %s fails its check" % (g[0], g[1]))
        if triple(values) not in (triple(before), triple(after)):
            problems.append("experience, level and hints %s are neither the old %s nor the new %s"
                            % (triple(values), triple(before), triple(after)))
        for key in NEVER_DOWN:
            if values.get(key, 0) < before.get(key, 0):
                problems.append("%s went down from %d to %d" % (key, before[key], values.get(key, 0)))
    shutil.rmtree(profile)
    return sync, killed, problems


failures, kills, sync, done = [], 0, 1, False
with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
    while not done:
        for at, killed, problems in pool.map(kill_at, range(sync, sync + 8)):
            if not killed:
                done = True  # past the last sync: the game ran to its end
                continue
            kills += 1
            failures += ["kill at sync %d: %s" % (at, p) for p in problems]
        sync += 8
        if sync > 2000:
            sys.exit("the replay never ran out of syncs")

for failure in failures:
    print(failure)
if failures or kills == 0:
    sys.exit("%d of %d kills broke the records" % (len({f.split(':')[0] for f in failures}), kills))
print("1 passed, 0 failed: the records survived a kill at each of the %d disk syncs of a %d-move game" % (kills, sum(l.startswith("drag") for l in second.script)))
PY

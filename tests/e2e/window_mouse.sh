#!/usr/bin/env bash
# Mouse play in a real window under Xvfb, with the XTEST mouse: a lifted piece stays under
# the pointer (a finger would hold it well below), a right click puts it back, and the
# bottom row is filled with the pointer on the board.
# Usage: window_mouse.sh QUIRNEL_BINARY ASSETS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
open_test "$@"
require_xvfb
on_xvfb 1280x1024 \
  "${test_python[@]}" >"$log" 2>&1 <<'PY' || fail "mouse play"
import json, subprocess
import xwindow

from testrun import work, binary, assets
game = subprocess.Popen([binary, "--assets", assets, "--profile", f"{work}/profile", "--window", "540x960",
                         "--mode", "o1", "--seed", "7", "--script", "-"],
                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

def ask(command):
    game.stdin.write(command + "\n")
    game.stdin.flush()
    answer = json.loads(game.stdout.readline())
    assert "error" not in answer, (command, answer)
    return answer

ask("wait 1.5")
x = xwindow.Display()
window = x.find()
view = ask("window")
ax, ay, aw, ah = view["area"]
scale = view["scale"]
to_pixels = lambda wx, wy: (ax + wx * scale, ay + ah - wy * scale)
board = ask("find type=GorvanMap")["nodes"][0]["box"]
pieces = ask("find type=GorvanTileSeq")["nodes"]
piece = pieces[1]
grab = (piece["x"], piece["y"])

def settle(done, seconds=5.0):
    """The X server hands XTEST input over in its own time (slowly on a loaded machine): let
    frames run until the game shows the result, or give up after `seconds` of game time."""
    for _ in range(int(seconds / 0.1)):
        if done():
            return True
        ask("wait 0.1")
    return done()

def held():
    """The pieces off their slots, in world points (a long frame may end an ease a hair short)."""
    near = lambda p, q: abs(p["x"] - q["x"]) < 0.5 and abs(p["y"] - q["y"]) < 0.5
    return [p for p in ask("find type=GorvanTileSeq")["nodes"] if not any(near(p, q) for q in pieces)]

# Picked up with the mouse: the piece's centre stays on the pointer.
x.pointer(window, *to_pixels(*grab))
x.button(1, True)
ask("wait 0.8")
settle(lambda: len(held()) == 1)
lifted = held()
assert len(lifted) == 1, lifted
assert abs(lifted[0]["x"] - grab[0]) < 3 and abs(lifted[0]["y"] - grab[1]) < 3, f"piece at {lifted[0]['x']},{lifted[0]['y']}, pointer at {grab}"

# A right click puts it back in its slot.
x.button(3, True)
x.button(3, False)
x.button(1, False)
ask("wait 0.5")
assert settle(lambda: not held()), f"a right click left the piece off its slot: {held()} (slots {[(q['x'], q['y']) for q in pieces]})"

# Down again, then over the board's lower left corner: the pointer sits on the board and
# the piece lands in the bottom row.
x.button(1, True)
ask("wait 0.8")
settle(lambda: len(held()) == 1)
box = held()[0]["box"]
target = (board[0] + box[2] / 2 + 20, board[1] + box[3] / 2 + 20)
x.pointer(window, *to_pixels(*target))
ask("wait 0.3")
x.button(1, False)
ask("wait 0.5")
assert settle(lambda: len(ask("find type=GorvanTileSeq")["nodes"]) == 2), "the piece was not placed"
cell = board[2] / 10
on_board = [t for t in ask("find type=GorvanTile")["nodes"] if t["y"] >= board[1] and t["y"] < board[1] + board[3]]
assert on_board, "no tile on the board"
lowest = min(t["box"][1] for t in on_board)
assert lowest < board[1] + cell, f"lowest placed cell at {lowest}, the board starts at {board[1]} (a cell is {cell:.0f})"
ask("quit")
game.wait(timeout=10)
print("the mouse holds the piece under the pointer, puts it back and fills the bottom row")
PY
echo "PASS: $(tail -1 "$log")"

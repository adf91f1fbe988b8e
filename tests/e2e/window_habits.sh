#!/usr/bin/env bash
# Window habits under Xvfb, done as a player does them (XTEST keys, the close button's
# message): the window carries its icon, at a size xprop shows; F11 fills the screen; Ctrl+Q
# and the close button quit, keeping every record; the next start opens the window as it
# was left.
# Usage: window_habits.sh QUIRNEL_BINARY ASSETS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
open_test "$@"
require_xvfb
on_xvfb 1280x1024 \
  "${test_python[@]}" >"$log" 2>&1 <<'PY' || fail "window habits"
import sqlite3, subprocess, time
import xwindow

from testrun import work, binary, assets
profile = f"{work}/profile"
x = xwindow.Display()

def start(*flags):
    game = subprocess.Popen([binary, "--assets", assets, "--profile", profile, *flags])
    x.find()
    time.sleep(1.5)  # the first frames are up
    return game, x.find()  # again: making the renderer may have made a new window

def stopped(game, how):
    try:
        # A guard against a hang, not a measure of speed.
        assert game.wait(timeout=10) == 0, f"{how}: exit {game.returncode}"
    except subprocess.TimeoutExpired:
        game.kill()
        raise AssertionError(f"{how} did not quit")

def stored():
    with sqlite3.connect(f"{profile}/settings.sqlite") as db:
        assert db.execute("pragma integrity_check").fetchone()[0] == "ok"
        return dict(db.execute("select key, value from settings"))

game, window = start("--window", "400x700", "--mode", "o1")
icon = x.property(window, "_NET_WM_ICON")
assert icon and icon[0] > 0 and icon[1] > 0 and len(icon) == 2 + icon[0] * icon[1], "no window icon"
# What a player who looks finds: xprop prints an icon it can read whole, and nothing for one
# larger than it reads by default.
shown = subprocess.run(["xprop", "-id", str(window), "_NET_WM_ICON"], capture_output=True, text=True).stdout
assert f"Icon ({icon[0]} x {icon[1]})" in shown and icon[0] <= 128, f"xprop shows {shown[:80]!r}"
assert x.size(window) == (400, 700), x.size(window)
# F11 on and kept for the next start, whose Alt+Enter gives back the stored window.
x.key(window, "F11")
time.sleep(0.5)
x.key(window, "Control_L", "q")
stopped(game, "Ctrl+Q")
first = stored()
assert first["desktop.window.fullscreen"] == 1 and (first["desktop.window.width"], first["desktop.window.height"]) == (400, 700), first
assert any(not k.startswith("desktop.") for k in first), "the game's records are gone"

game, window = start()
assert x.size(window) == (1280, 1024), f"restored at {x.size(window)}, not fullscreen"
x.key(window, "Alt_L", "Return")
time.sleep(0.5)
assert x.size(window) == (400, 700), f"left fullscreen at {x.size(window)}"
x.close(window)
stopped(game, "the close button")
second = stored()
assert second["desktop.window.fullscreen"] == 0, f"started fullscreen, so Alt+Enter left it: {second}"
assert {k: v for k, v in second.items() if not k.startswith("desktop.")}.keys() >= \
    {k for k in first if not k.startswith("desktop.")}, "records lost between runs"
print("icon, fullscreen, quitting and the restored window all hold")
PY
echo "PASS: $(tail -1 "$log")"

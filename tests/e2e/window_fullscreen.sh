#!/usr/bin/env bash
# Fullscreen and the window's place under Xvfb, on a bare X server and under a window manager
# (openbox, when installed): F11 fills the screen with the game letterboxed on its backdrop,
# F11 again gives back the window whole at its size; a window remembered partly off the
# screen opens wholly on it.
# Usage: window_fullscreen.sh QUIRNEL_BINARY ASSETS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
open_test "$@"
require_xvfb
managers=("")
command -v openbox >/dev/null 2>&1 && managers+=(openbox) || echo "openbox is not installed: bare X server only"
for manager in "${managers[@]}"; do
  MANAGER=$manager on_xvfb 1024x768 "${test_python[@]}" >"$log" 2>&1 <<'PY' || fail "fullscreen ${manager:-without a window manager}"
import os, sqlite3, subprocess, time
import xwindow

from testrun import work, binary, assets
manager = os.environ["MANAGER"]
profile = f"{work}/profile-{manager or 'bare'}"
if manager:
    subprocess.Popen([manager], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
x = xwindow.Display()
screen = x.screen_size()

def start(*flags):
    game = subprocess.Popen([binary, "--assets", assets, "--profile", profile, *flags])
    x.find()
    time.sleep(1.5)
    return game, x.find()

def until(check, timeout=10):
    """Waits for the check to hold (a guard against a hang, not a measure of speed)."""
    end = time.time() + timeout
    while not check() and time.time() < end:
        time.sleep(0.2)
    return check()

def colours(left, top, right, bottom):
    """How many distinct colours a part of the screen shows (a flat fill shows one or two)."""
    w, h, rows = x.screen_pixels()
    return len({rows[y][px] for y in range(top, bottom, 3) for px in range(left, right, 3)})

def quit(game):
    x.key(window, "Control_L", "q")
    assert game.wait(timeout=10) == 0

game, window = start("--window", "400x700")
assert x.size(window) == (400, 700), x.size(window)
x.key(window, "F11")
assert until(lambda: x.size(window) == screen), f"fullscreen is {x.size(window)} on a {screen} screen"
assert x.position(window) == (0, 0), x.position(window)
# The portrait game in the middle, the backdrop beside it.
third = screen[0] // 3
assert until(lambda: colours(third, 0, 2 * third, screen[1]) > 200), "fullscreen shows no game"
assert colours(0, 0, 40, screen[1]) < 8 and colours(screen[0] - 40, 0, screen[0], screen[1]) < 8, "not letterboxed"
x.key(window, "F11")
assert until(lambda: x.size(window) == (400, 700)), f"back from fullscreen at {x.size(window)}"
left, top = x.position(window)
assert until(lambda: colours(left, top, left + 400, top + 700) > 200), "the window came back without the game"
quit(game)

# A remembered place that hangs off the bottom of the screen.
with sqlite3.connect(f"{profile}/settings.sqlite") as db:
    for key, value in {"x": 0, "y": 46, "width": screen[0], "height": screen[1], "fullscreen": 0}.items():
        db.execute("update settings set value = ? where key = ?", (value, f"desktop.window.{key}"))
game, window = start()
def inside():
    (left, top), (w, h) = x.position(window), x.size(window)
    return left >= 0 and top >= 0 and left + w <= screen[0] and top + h <= screen[1]
until(inside)
(left, top), (w, h) = x.position(window), x.size(window)
assert left >= 0 and top >= 0 and left + w <= screen[0] and top + h <= screen[1], f"{w}x{h} at {left},{top}"
quit(game)
print("fullscreen and back, and a window wholly on the screen")
PY
  echo "${manager:-bare X}: $(tail -1 "$log")"
done
echo "PASS: fullscreen and the window's place hold with and without a window manager"

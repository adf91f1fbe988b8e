#!/usr/bin/env bash
# Real key presses in a window under Xvfb (XTEST): in a Blocks game, 1 takes the first piece,
# the arrows move it, Escape puts it back without leaving, 2 and Return place the second
# one; Ctrl+Q quits, and the profile keeps the score the keys made.
# Usage: window_keys.sh QUIRNEL_BINARY ASSETS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
open_test "$@"
require_xvfb
on_xvfb 1280x1024 \
  "${test_python[@]}" >"$log" 2>&1 <<'PY' || fail "keys in a window"
import sqlite3, subprocess, time
import xwindow

from testrun import work, binary, assets
profile = f"{work}/profile"
x = xwindow.Display()
game = subprocess.Popen([binary, "--assets", assets, "--profile", profile, "--window", "540x960", "--mode", "o1",
                         "--seed", "5"])
x.find()
time.sleep(2.5)  # the first offer is in
window = x.find()
for keys in (["1"], ["Left"], ["Up"], ["Escape"], ["2"], ["Down"], ["Return"]):
    x.key(window, *keys)
    time.sleep(0.4)
time.sleep(1)
x.key(window, "Control_L", "q")
try:
    assert game.wait(timeout=10) == 0, f"exit {game.returncode}"
except subprocess.TimeoutExpired:
    game.kill()
    raise AssertionError("Ctrl+Q did not quit")
with sqlite3.connect(f"{profile}/settings.sqlite") as db:
    best = dict(db.execute("select key, value from settings")).get("com.qv.grvn.hscore.o1", 0)
assert best > 0, f"the keys placed nothing: best {best}"
print(f"a piece placed by real keys, best {best}")
PY
echo "PASS: $(tail -1 "$log")"

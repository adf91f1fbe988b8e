#!/usr/bin/env bash
# One profile, one game: a second quirnel started on a profile in use says so on one line
# naming the profile and exits 2, whether either one is a window or headless, and the first
# plays on untouched; a window that is refused also says it in a message box. A killed game
# leaves no lock behind that would stop the next start.
# Usage: profile_in_use.sh QUIRNEL_BINARY ASSETS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
open_test "$@"
require_xvfb
on_xvfb 1280x1024 \
  "${test_python[@]}" >"$log" 2>&1 <<'PY' || fail "a second game on one profile"
import json, signal, subprocess, time
import driver
import xwindow

from testrun import work, binary, assets
profile = f"{work}/profile"
x = xwindow.Display()
FLAGS = {"headless": ["--headless"], "window": ["--window", "400x700"]}

def command(kind, *more):
    return [binary, "--assets", assets, "--profile", profile, *FLAGS[kind], *more]

def records():
    out = subprocess.run(command("headless", "--script", "-"), input="settings\nquit\n",
                         capture_output=True, text=True, timeout=60)
    assert out.returncode == 0, out.stderr
    values = json.loads(out.stdout.splitlines()[0])["settings"]
    return {k: v for k, v in values.items() if ".stats." in k or ".hscore." in k or k.endswith(".q")}

def message_box(game, timeout=20):
    end = time.time() + timeout
    while time.time() < end and game.poll() is None:
        for w in x.windows():
            for name in ("WM_NAME", "_NET_WM_NAME"):
                title = x.property(w, name)
                if isinstance(title, bytes) and b"profile in use" in title:
                    return w
        time.sleep(0.1)
    return None

# The message box draws with X core fonts, which a bare Xvfb may lack.
fonts = subprocess.run(["xlsfonts", "-fn", "-*-*-medium-r-normal--*-120-*-*-*-*-*-*"], capture_output=True, text=True)
has_box_fonts = fonts.returncode == 0 and fonts.stdout.strip() != ""

subprocess.run(command("headless", "--autoplay", "2", "--mode", "o0", "--seed", "3"),
               capture_output=True, timeout=120, check=True)
before = records()
assert before["c.qv.grvn.stats.pg"] == 2, before

for first_kind in ("headless", "window"):
    for second_kind in ("headless", "window"):
        case = f"{first_kind} then {second_kind}"
        game = driver.Game(command(first_kind, "--script", "-"))
        game.ask("wait 0.5")
        second = subprocess.Popen(command(second_kind, "--autoplay", "3", "--mode", "o0", "--seed", "4"),
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if second_kind == "window":
            box = message_box(second)
            if box:
                x.close(box)
            elif not has_box_fonts:
                print(f"note: {case}: no message box, the X server has no fonts for one (xfonts-base)")
            else:
                raise AssertionError(f"{case}: no message box")
        try:
            out, err = second.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            second.kill()
            raise AssertionError(f"{case}: the second game did not stop")
        assert second.returncode == 2, f"{case}: exit {second.returncode}: {err}"
        said = [line for line in err.splitlines() if "in use" in line]
        assert len(said) == 1 and f"'{profile}'" in said[0], f"{case}: {err!r}"
        assert out == "", f"{case}: the second game played: {out!r}"
        # The first one goes on as if nothing happened.
        assert game.ask("settings")["settings"]["c.qv.grvn.stats.pg"] == 2, case
        game.ask("quit")
        assert game.wait(timeout=30) == 0, case
        assert records() == before, f"{case}: {records()} after, {before} before"

# Killed outright, the game takes its lock with it.
game = driver.Game(command("headless", "--script", "-"))
game.ask("wait 0.5")
game.process.send_signal(signal.SIGKILL)
game.wait(timeout=30)
subprocess.run(command("headless", "--autoplay", "1", "--mode", "o0", "--seed", "5"),
               capture_output=True, timeout=120, check=True)
assert records()["c.qv.grvn.stats.pg"] == 3
print("ok")
PY
echo "PASS: profile in use"

#!/usr/bin/env bash
# How a run ends when it is told to, or when its display goes: SIGTERM, SIGINT and SIGHUP end
# every run (a window or headless, played by the bot or not, a driver busy or waiting) as a
# quit does, the window's state stored, and so does closing a window the bot plays in; an X
# server that goes away under a window ends the run with exit 1 and one line, records kept.
# Usage: window_stop.sh QUIRNEL_BINARY ASSETS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
open_test "$@"
command -v Xvfb >/dev/null 2>&1 || { echo "SKIP: Xvfb is not installed"; exit 0; }
SDL_AUDIODRIVER=dummy LSAN_OPTIONS=detect_leaks=0 "${test_python[@]}" >"$log" 2>&1 <<'PY' || fail "stopping runs"
import os, signal, sqlite3, subprocess, time

from testrun import work, binary, assets

def x_server():
    """A fresh virtual display of its own, so that a test can take it away."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as answer:
        number = answer.readline().strip()
    assert number, "Xvfb gave no display"
    return server, ":" + number

def start(name, display, *flags):
    profile = f"{work}/{name}"
    env = dict(os.environ, DISPLAY=display) if display else os.environ
    err = open(f"{profile}.err", "w+")
    game = subprocess.Popen([binary, "--assets", assets, "--profile", profile, "--host", "iofw_after=0", "--verbose", *flags], env=env,
                            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=err)
    if "--script" in flags:
        # Frames for the title; then the driver is busy or waits on a line that never comes.
        game.stdin.write(b"wait 2\n" + (b"dump\n" * 2000 if name.startswith("busy") else b""))
        game.stdin.flush()
    # The title is up once the host is asked for its banner.
    for _ in range(300):
        err.seek(0)
        if "banner shown" in err.read():
            break
        assert game.poll() is None, f"{name}: ended early with {game.returncode}"
        time.sleep(0.1)
    else:
        raise AssertionError(f"{name}: the title never came")
    return game, profile, err

def ended(game, name):
    try:
        # A guard against a hang, not a measure of speed.
        return game.wait(timeout=10)
    except subprocess.TimeoutExpired:
        game.kill()
        game.wait()
        raise AssertionError(f"{name} did not end")

def stored(profile):
    with sqlite3.connect(f"{profile}/settings.sqlite") as db:
        assert db.execute("pragma integrity_check").fetchone()[0] == "ok"
        return dict(db.execute("select key, value from settings"))

def said(err):
    err.seek(0)
    return [line for line in err.read().splitlines() if not line.startswith(("main:", "host:"))]

server, display = x_server()
runs = [("window", ["--window", "360x640"]), ("autoplay", ["--window", "360x640", "--autoplay", "50", "--mode", "o1"]),
        ("headless", ["--headless", "--script", "-"]), ("busy-headless", ["--headless", "--script", "-"]),
        ("headless-autoplay", ["--headless", "--autoplay", "500", "--mode", "o1"])]
for kind, flags in runs:
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        name = f"{kind}-{sig.name}"
        game, profile, err = start(name, None if "headless" in kind else display, *flags)
        time.sleep(1)  # well into the run (the bot is in a game)
        game.send_signal(sig)
        code = ended(game, name)
        assert code == 128 + sig, f"{name}: exit {code}, {said(err)}"
        assert said(err)[-1:] == [f"quirnel: stopped by {sig.name}"], f"{name}: {said(err)}"
        records = stored(profile)
        if not "headless" in kind:
            assert (records.get("desktop.window.width"), records.get("desktop.window.height")) == (360, 640), \
                f"{name}: window state {records}"

# Closing the window stops the bot as it stops a player's game.
os.environ["DISPLAY"] = display
import xwindow
x = xwindow.Display()
game, profile, err = start("autoplay-closed", display, "--window", "360x640", "--autoplay", "50", "--mode", "o1")
time.sleep(1)
x.close(x.find())
code = ended(game, "autoplay-closed")
assert code == 0 and said(err) == [], f"autoplay-closed: exit {code}, {said(err)}"
assert stored(profile).get("desktop.window.width") == 360, "autoplay-closed: no window state"
server.terminate()
server.wait()

for kind, flags in [("window", []), ("autoplay", ["--autoplay", "50", "--mode", "o1"])]:
    name = f"lost-{kind}"
    server, display = x_server()
    game, profile, err = start(name, display, "--window", "360x640", *flags)
    time.sleep(1)
    server.kill()
    server.wait()
    code = ended(game, name)
    assert code == 1, f"{name}: exit {code}, {said(err)}"
    assert said(err) == ["quirnel: the display went away; the records are kept"], f"{name}: {said(err)}"
    records = stored(profile)
    assert records.get("desktop.window.width") == 360, f"{name}: window state {records}"
    assert any(not k.startswith("desktop.") for k in records), f"{name}: the game's records are gone"
print("every stop signal and a lost display end the run cleanly, records kept")
PY
echo "PASS: $(tail -1 "$log")"

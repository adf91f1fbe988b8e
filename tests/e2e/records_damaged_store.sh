#!/usr/bin/env bash
# A damaged settings file, in every form a disk or a cut copy leaves, is moved aside and
# said so: one line naming where it went (and the window's notice), the file kept as it
# was, the records starting from zero, and nothing said at the next start. A log that is
# missing or damaged only takes back the last run: nothing is moved aside and every
# guarded pair still passes its check.
# Usage: records_damaged_store.sh QUIRNEL_BINARY ASSETS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
open_test "$@"
require_xvfb
on_xvfb 1280x1024 \
  "${test_python[@]}" >"$log" 2>&1 <<'PY' || fail "a damaged store"
import glob, json, os, shutil, signal, subprocess, time
import driver
from driver import walk

from testrun import work, binary, assets
NOTICE_TAG = 90417
GUARDS = [("c.qv.grvn.ex.q", "c.qv.grvn.ex.p", 104729113, 0),
          ("c.qv.grvn.pl.q", "c.qv.grvn.pl.p", 88172645, 0),
          ("c.qv.grvn.h.q", "c.qv.grvn.h.p", 61357219, 5)]

def command(profile, *more):
    return [binary, "--assets", assets, "--profile", profile, *more]

def records(profile):
    out = subprocess.run(command(profile, "--headless", "--script", "-"), input="settings\nquit\n",
                         capture_output=True, text=True, timeout=60)
    assert out.returncode == 0, out.stderr
    return json.loads(out.stdout.splitlines()[0])["settings"], out.stderr

def moved_lines(err):
    return [line for line in err.splitlines() if "moved aside" in line]

played = f"{work}/played"
subprocess.run(command(played, "--headless", "--autoplay", "2", "--mode", "o0", "--seed", "3"),
               capture_output=True, timeout=120, check=True)
real = open(f"{played}/settings.sqlite", "rb").read()
assert len(real) >= 3 * 4096 and not os.path.exists(f"{played}/settings.sqlite-wal")

cases = {
    "garbage": b"\x5a" * 8192,
    "right magic, nonsense after it": b"SQLite format 3\0" + b"\x5a" * 8192,
    "cut mid-page": real[: len(real) // 2 + 100],
    "cut to its header": real[:100],
    "zeroed": bytes(len(real)),
    "empty": b"",
}
for name, content in cases.items():
    profile = f"{work}/{len(os.listdir(work))}"
    os.makedirs(profile)
    open(f"{profile}/settings.sqlite", "wb").write(content)
    values, err = records(profile)
    aside = f"{profile}/settings.sqlite.broken-1"
    said = moved_lines(err)
    assert len(said) == 1 and f"'{aside}'" in said[0], f"{name}: {err!r}"
    assert open(aside, "rb").read() == content, f"{name}: the damaged file was not kept as it was"
    assert not any(".hscore." in k or ".stats." in k for k in values), f"{name}: {values}"
    values, err = records(profile)
    assert not moved_lines(err), f"{name}: said again at the next start: {err!r}"

# A window says it in its notice too.
profile = f"{work}/window"
os.makedirs(profile)
open(f"{profile}/settings.sqlite", "wb").write(cases["garbage"])
game = driver.Game(command(profile, "--window", "400x700", "--script", "-"))
tree = game.ask("dump")["tree"]
game.ask("quit")
assert game.wait(timeout=30) == 0
notice = driver.first(walk(tree, []), tag=NOTICE_TAG)
assert notice, "no notice in the window"
texts = [n.get("text", "") for n in walk(notice, [])]
assert any("moved aside" in t for t in texts), texts

# A run killed with its log still open, then the log lost or damaged.
def pairs_sound(values, name):
    for value, check, k, default in GUARDS:
        v, c = values.get(value, default), values.get(check, k - 2 * default)
        assert c == k - 2 * v, f"{name}: {value}={v} does not fit its check {c}"

killed = f"{work}/killed"
shutil.copytree(played, killed)
runner = subprocess.Popen(command(killed, "--headless", "--autoplay", "100", "--mode", "o1", "--seed", "9"),
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
runner.stdout.readline()  # one game finished
time.sleep(0.3)
runner.send_signal(signal.SIGKILL)
runner.wait(timeout=30)
log_file = f"{killed}/settings.sqlite-wal"
assert os.path.getsize(log_file) > 0, "the killed run left no log"
log = open(log_file, "rb").read()
for name, damage in {"log missing": None, "log garbage": b"\xa5" * len(log),
                     "log cut short": log[: len(log) // 2 + 7], "log's frames flipped": log[:32] + bytes(
                         b ^ 0xff for b in log[32:])}.items():
    profile = f"{work}/{len(os.listdir(work))}"
    shutil.copytree(killed, profile)
    if damage is None:
        os.remove(f"{profile}/settings.sqlite-wal")
    else:
        open(f"{profile}/settings.sqlite-wal", "wb").write(damage)
    values, err = records(profile)
    assert not moved_lines(err) and not glob.glob(f"{profile}/*.broken-*"), f"{name}: {err!r}"
    pairs_sound(values, name)
    assert values.get("c.qv.grvn.stats.pg", 0) >= 2, f"{name}: {values}"
print("ok")
PY
echo "PASS: a damaged store"

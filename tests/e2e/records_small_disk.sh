#!/usr/bin/env bash
# A profile on a small disk: with 1 MB free, twenty games store in full, and a disk that
# fills up to the last byte during play still takes the records already kept.
# Needs the right to mount a tmpfs (root); skips with a message without it.
# Usage: records_small_disk.sh QUIRNEL_BINARY ASSETS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
open_test "$@"
disk=$work/disk
mkdir -p "$disk"
if ! mount -t tmpfs -o size=1m tmpfs "$disk" 2>/dev/null; then
  echo "SKIP: cannot mount a 1 MB tmpfs here (needs root)"
  exit 0
fi
trap 'umount -l "$disk" 2>/dev/null; rm -rf "$work"' EXIT
DISK=$disk "${test_python[@]}" >"$log" 2>&1 <<'PY' || fail "records on a small disk"
import json, os, subprocess
import driver

from testrun import binary, assets
disk = os.environ["DISK"]
profile = f"{disk}/profile"
base = [binary, "--headless", "--assets", assets, "--profile", profile]

def records():
    out = subprocess.run(base + ["--script", "-"], input="settings\nquit\n", capture_output=True, text=True, timeout=60)
    assert out.returncode == 0, out.stderr
    return json.loads(out.stdout.splitlines()[0])["settings"]

def best_key(mode):
    return "com.qv.grvn.hscore." + {"m10": "numbers", "slide": "drifty"}.get(mode, mode)

played = subprocess.run(base + ["--autoplay", "20", "--mode", "all", "--seed", "5"], capture_output=True, text=True,
                        timeout=300)
assert played.returncode == 0, played.stderr
assert "not being saved" not in played.stderr, played.stderr
games = [json.loads(line) for line in played.stdout.splitlines()]
scored = [g for g in games if "score" in g]
stored = records()
assert stored.get("c.qv.grvn.stats.pg") == len(scored) == 20, (stored.get("c.qv.grvn.stats.pg"), len(scored))
for mode in {g["mode"] for g in scored}:
    best = max(g["score"] for g in scored if g["mode"] == mode)
    assert stored.get(best_key(mode)) == best, (mode, stored.get(best_key(mode)), best)

# The disk fills up to the last byte while the title counts play minutes: the file and
# its log keep the room they have, so the records still reach it.
minutes = stored.get("c.qv.grvn.stats.pt", 0)
game = driver.Game(base + ["--script", "-"])
game.ask("wait 1")
subprocess.run(["dd", "if=/dev/zero", f"of={disk}/filler", "bs=4k"], capture_output=True)
for _ in range(3):
    game.ask("wait 61")
game.ask("quit")
assert game.wait(timeout=30) == 0
assert records()["c.qv.grvn.stats.pt"] == minutes + 3
print("ok")
PY
echo "PASS: records on a small disk"

#!/usr/bin/env bash
# The renderer that suits the machine, under Xvfb (no GPU: its OpenGL is Mesa's software
# rasteriser): by default the window draws with SDL's software renderer and never loads
# OpenGL; --renderer and QUIRNEL_RENDERER choose (the flag wins). Both renderers draw the
# same pictures but for antialiasing: a pixel may differ by more than 24 in a channel from
# every pixel around the same place in the other picture only on an edge (where either
# picture itself changes by more than 24 within a pixel), and on at most 1% of the pixels.
# Usage: window_renderer.sh QUIRNEL_BINARY ASSETS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
open_test "$@"
require_xvfb
on_xvfb 1280x1024 \
  "${test_python[@]}" >"$log" 2>&1 <<'PY' || fail "renderer choice"
import os, sys
from driver import Game
from pngread import read_png

from testrun import work, binary, assets
TOLERANCE, SHARE = 24, 0.01
MODES = {"title": [], "blocks": ["--mode", "o1"], "make10": ["--mode", "m10"], "slide": ["--mode", "slide"]}

def shot(name, mode, flags, setting=None):
    env = dict(os.environ)
    env.pop("QUIRNEL_RENDERER", None)
    if setting: env["QUIRNEL_RENDERER"] = setting
    profile = os.path.join(work, "profile-" + name)
    command = [binary, "--assets", assets, "--profile", profile, "--host", "first_open=0", "--window", "360x640",
               "--seed", "7", "--record", os.path.join(work, name + ".session"), "--script", "-"] + MODES[mode] + flags
    game = Game(command, env=env)
    # A recorded session steps the game by one frame's time a frame: both renderers show the
    # same moment of every animation.
    game.ask("frames 90")
    maps = open("/proc/%d/maps" % game.process.pid).read()
    gl = "libGL" in maps or "swrast" in maps or "libLLVM" in maps
    file = os.path.join(work, name + ".png")
    game.ask("screenshot " + file)
    game.ask("quit")
    game.wait(30)
    return file, gl

def neighbourhood_misses(a, b, width, height):
    """Pixels of a off by more than TOLERANCE from all of b's 3 x 3 around it, and whether
    each lies on an edge of either picture."""
    off, flat = 0, 0
    def spread(rows, x, y, c):
        values = [rows[yy][4 * xx + c] for yy in range(max(0, y - 1), min(height, y + 2))
                  for xx in range(max(0, x - 1), min(width, x + 2))]
        return min(values), max(values)
    for y in range(height):
        ra, rb = a[y], b[y]
        for x in range(width):
            if all(abs(ra[4 * x + c] - rb[4 * x + c]) <= TOLERANCE for c in range(3)):
                continue
            for c in range(3):
                lo, hi = spread(b, x, y, c)
                if lo - TOLERANCE <= ra[4 * x + c] <= hi + TOLERANCE:
                    continue
                off += 1
                la, ha = spread(a, x, y, c)
                if ha - la <= TOLERANCE and hi - lo <= TOLERANCE:
                    flat += 1
                    if flat <= 5:
                        print("  off where both are flat at", x, y, tuple(ra[4 * x:4 * x + 3]), tuple(rb[4 * x:4 * x + 3]))
                break
    return off, flat

failed = False
for mode in MODES:
    software, gl_loaded = shot(mode + "-auto", mode, [])
    if gl_loaded:
        print("FAIL:", mode, "loaded OpenGL by default on a machine whose OpenGL is software"); failed = True
    opengl, gl_loaded = shot(mode + "-gl", mode, ["--renderer", "gl"])
    if not gl_loaded:
        print("FAIL:", mode, "--renderer gl drew without OpenGL"); failed = True
    w, h, a = read_png(software)
    w2, h2, b = read_png(opengl)
    if (w, h) != (w2, h2):
        print("FAIL:", mode, "sizes differ", (w, h), (w2, h2)); failed = True
        continue
    for label, (x, y) in (("software against OpenGL", (a, b)), ("OpenGL against software", (b, a))):
        off, flat = neighbourhood_misses(x, y, w, h)
        print(mode, label, off, "pixels off,", flat, "of them where both are flat")
        if flat or off > SHARE * w * h:
            print("FAIL:", mode, label); failed = True

for name, flags, setting, want in (("setting", [], "gl", True), ("flag-wins", ["--renderer", "software"], "gl", False),
                                   ("setting-software", [], "software", False)):
    _, gl_loaded = shot(name, "title", flags, setting)
    if gl_loaded != want:
        print("FAIL:", name, "OpenGL loaded" if gl_loaded else "OpenGL not loaded"); failed = True
sys.exit(1 if failed else 0)
PY
grep "pixels off" "$log" || true
echo "PASS: the renderer suits the machine; software and OpenGL pictures match but for antialiasing"

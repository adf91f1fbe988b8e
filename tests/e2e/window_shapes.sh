#!/usr/bin/env bash
# Any window shape under Xvfb: a game started at each size, then resized mid-game, shows
# its play area whole and centred with backdrop-coloured bars beside it. Pixels are read
# back from the window itself.
# Usage: window_shapes.sh QUIRNEL_BINARY ASSETS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
open_test "$@"
require_xvfb
on_xvfb 2600x1600 \
  "${test_python[@]}" >"$log" 2>&1 <<'PY' || fail "window shapes"
import json, struct, subprocess, sys, zlib

from testrun import work, binary, assets

def read_png(path):
    data = open(path, "rb").read()
    pos, chunks = 8, {}
    idat = b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR": chunks["ihdr"] = body
        if kind == b"IDAT": idat += body
        pos += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks["ihdr"][:10])
    assert depth == 8 and colour in (2, 6), (depth, colour)
    bpp = 4 if colour == 6 else 3
    raw, stride = zlib.decompress(idat), width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, lambda x, y: tuple(rows[y][x * bpp:x * bpp + 3])

failures = []
def check(ok, what):
    if not ok: failures.append(what)

def look(shot, answer, board, label):
    width, height, pixel = read_png(shot)
    check((width, height) == tuple(answer["frame"]), f"{label}: screenshot {width}x{height}, frame {answer['frame']}")
    ax, ay, aw, ah = answer["area"]
    scale = answer["scale"]
    # Bars: every pixel of a few columns (rows) outside the play area has the one backdrop
    # colour, which is not the black of an empty letterbox.
    bars = [(x, y) for x in (0, ax // 2, ax - 1) if ax > 0 for y in range(0, height, 7)]
    bars += [(x, y) for x in (ax + aw, width - 1) if ax + aw < width for y in range(0, height, 7)]
    bars += [(x, y) for y in (0, ay - 1) if ay > 0 for x in range(0, width, 7)]
    bars += [(x, y) for y in (ay + ah, height - 1) if ay + ah < height for x in range(0, width, 7)]
    backdrop = pixel(*bars[0]) if bars else None
    check(backdrop != (0, 0, 0), f"{label}: black bars")
    wrong = [(x, y) for x, y in bars if pixel(x, y) != backdrop]
    check(not wrong, f"{label}: {len(wrong)} bar pixels are not the backdrop {backdrop}, e.g. {wrong[:3]}")
    check(abs(ax + aw / 2 - width / 2) <= 1 and abs(ay + ah / 2 - height / 2) <= 1, f"{label}: area {answer['area']} off centre")
    check(aw == width or ah == height, f"{label}: area {answer['area']} does not fill the window one way")
    # The board, mapped from design points to pixels: whole, inside the window, centred.
    bx, by, bw, bh = board["box"]
    left, right = ax + bx * scale, ax + (bx + bw) * scale
    top, bottom = ay + ah - (by + bh) * scale, ay + ah - by * scale
    check(left >= ax and right <= ax + aw and top >= ay and bottom <= ay + ah, f"{label}: board {left:.0f}..{right:.0f} x {top:.0f}..{bottom:.0f} cut off by {answer['area']}")
    check(abs((left + right) / 2 - width / 2) <= 2, f"{label}: board centre {(left + right) / 2:.0f} of {width}")
    check(bw * scale > 0.5 * min(aw, ah), f"{label}: board of {bw * scale:.0f} px in a {aw}x{ah} area is too small")
    inside = pixel(int((left + right) / 2), int((top + bottom) / 2))
    check(inside != backdrop, f"{label}: board centre shows the backdrop")

sizes = [None, (400, 700), (1280, 720), (1000, 1000), (2560, 1440)]
for i, start in enumerate(sizes):
    then = sizes[(i + 1) % len(sizes)] or (540, 960)
    name = "default" if start is None else f"{start[0]}x{start[1]}"
    size = [] if start is None else ["--window", f"{start[0]}x{start[1]}"]
    script = "\n".join([
        "wait 1", "window", "find type=GorvanMap", f"screenshot {work}/{name}-a.png",
        f"window {then[0]} {then[1]}", "wait 0.3", "find type=GorvanMap", f"screenshot {work}/{name}-b.png", "quit", ""])
    run = subprocess.run([binary, "--assets", assets, "--profile", f"{work}/p-{name}", "--mode", "o1", *size, "--script", "-"],
                         input=script, capture_output=True, text=True, timeout=120)
    answers = [json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")]
    if run.returncode != 0 or any("error" in a for a in answers):
        failures.append(f"{name}: exit {run.returncode}, {run.stdout} {run.stderr}")
        continue
    look(f"{work}/{name}-a.png", answers[1], answers[2]["nodes"][0], f"{name} at start")
    look(f"{work}/{name}-b.png", answers[4], answers[6]["nodes"][0], f"{name} resized to {then[0]}x{then[1]}")
print("\n".join(failures) or "all shapes fit")
sys.exit(1 if failures else 0)
PY
echo "PASS: $(tail -1 "$log")"

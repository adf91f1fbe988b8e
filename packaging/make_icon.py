#!/usr/bin/env python3
"""Draws the launcher icon (packaging/quirnel.png): four puzzle cells on the title's
striped brown tile. Standard library only; run it again after changing the picture."""
import struct
import sys
import zlib

SIZE = 256
SAMPLES = 4  # per axis, for smooth edges
BACKGROUND = (193, 131, 92)
STRIPE = (185, 125, 89)
# Cells in a 3 x 3 grid (column, row from the top) and their colours: a winding piece.
CELLS = [((0, 0), (214, 51, 64)), ((0, 1), (236, 206, 56)), ((1, 1), (58, 196, 201)),
         ((1, 2), (178, 112, 219)), ((2, 2), (240, 134, 40))]
MARGIN, CORNER = 8, 44
CELL, GAP, CELL_CORNER = 60, 6, 10
GRID_ORIGIN = (SIZE - 3 * CELL - 2 * GAP) // 2


def inside_rounded(x, y, left, top, size, radius):
    cx = min(max(x, left + radius), left + size - radius)
    cy = min(max(y, top + radius), top + size - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def colour_at(x, y):
    """Straight RGBA of one sample point."""
    if not inside_rounded(x, y, MARGIN, MARGIN, SIZE - 2 * MARGIN, CORNER):
        return (0, 0, 0, 0)
    for (col, row), rgb in CELLS:
        left = GRID_ORIGIN + col * (CELL + GAP)
        top = GRID_ORIGIN + row * (CELL + GAP)
        if inside_rounded(x, y, left, top, CELL, CELL_CORNER):
            # A lighter top band and a darker bottom band give the cells their bevel.
            if y < top + 10:
                return tuple(min(255, c + 40) for c in rgb) + (255,)
            if y > top + CELL - 10:
                return tuple(max(0, c - 45) for c in rgb) + (255,)
            return rgb + (255,)
    stripe = ((x + y) // 28) % 2 == 0
    return (STRIPE if stripe else BACKGROUND) + (255,)


def render():
    rows = []
    step = 1.0 / SAMPLES
    for py in range(SIZE):
        row = bytearray([0])  # PNG filter: none
        for px in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    r, g, b, a = colour_at(px + (sx + 0.5) * step, py + (sy + 0.5) * step)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / (SAMPLES * SAMPLES)
            if acc[3]:
                row += bytes([round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(alpha)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(width, height, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "quirnel.png"
    with open(out, "wb") as f:
        f.write(png(SIZE, SIZE, render()))

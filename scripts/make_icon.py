#!/usr/bin/env python3
"""Draws the programs' icon, a white "Z" with an amber cursor on a blue tile, into
IDE/icons/zelto-<size>.png (16, 24, 32, 48, 64 and 128 pixels). Plain Python: each pixel is the
coverage of 8 x 8 samples, so the edges are smooth at every size. Run it again after changing
the drawing; the pictures are kept in the repository and compiled into the programs."""
import os
import struct
import sys
import zlib

SAMPLES = 8
BLUE_TOP = (38, 84, 166)
BLUE_BOTTOM = (20, 46, 110)
EDGE = (12, 28, 70)
WHITE = (255, 255, 255)
AMBER = (255, 176, 32)


def inside_rounded(x, y, x0, y0, x1, y1, r):
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def inside_polygon(x, y, points):
    result = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


# The drawing on a 1 x 1 square.
Z = [(0.22, 0.20), (0.74, 0.20), (0.74, 0.32), (0.40, 0.66), (0.74, 0.66), (0.74, 0.78),
     (0.22, 0.78), (0.22, 0.66), (0.56, 0.32), (0.22, 0.32)]


def colour_at(x, y):
    """The colour at a point of the unit square, or None outside the tile."""
    if not inside_rounded(x, y, 0.03, 0.03, 0.97, 0.97, 0.18):
        return None
    if not inside_rounded(x, y, 0.07, 0.07, 0.93, 0.93, 0.14):
        return EDGE
    if inside_polygon(x, y, Z):
        return WHITE
    if 0.78 <= x <= 0.88 and 0.70 <= y <= 0.78:
        return AMBER
    t = (y - 0.07) / 0.86
    return tuple(round(a + (b - a) * t) for a, b in zip(BLUE_TOP, BLUE_BOTTOM))


def render(size):
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((px + (sx + 0.5) / SAMPLES) / size,
                                  (py + (sy + 0.5) / SAMPLES) / size)
                    if c is not None:
                        r += c[0]
                        g += c[1]
                        b += c[2]
                        a += 1
            if a:
                row += bytes((r // a, g // a, b // a, a * 255 // (SAMPLES * SAMPLES)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "IDE", "icons")
    os.makedirs(folder, exist_ok=True)
    for size in (16, 24, 32, 48, 64, 128):
        path = os.path.join(folder, "zelto-%d.png" % size)
        with open(path, "wb") as out:
            out.write(png(size, render(size)))
        print(path, file=sys.stderr)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Draws the page's icon: the title's yellow Z (with its orange shadow) over three
lanes running into the distance, on the loading screen's night blue. Written as
icon.png (192 px, for a phone's home screen and as the page's icon) and
favicon.ico (32 and 16 px), with nothing but the standard library.

usage: make-icon.py OUT_DIR
"""
import os
import struct
import sys
import zlib

NIGHT = (0x0b, 0x10, 0x20)
LANE = (0x1f, 0x2a, 0x48)
YELLOW = (0xff, 0xd2, 0x3f)
SHADOW = (0xa0, 0x52, 0x0b)

# Shapes in a 0..1 square, y down; the last one that covers a point colours it.
LANES = [  # three lanes, wide at the bottom, meeting near the top
    [(0.10, 1.0), (0.36, 1.0), (0.46, 0.18), (0.43, 0.18)],
    [(0.39, 1.0), (0.61, 1.0), (0.515, 0.18), (0.485, 0.18)],
    [(0.64, 1.0), (0.90, 1.0), (0.57, 0.18), (0.54, 0.18)],
]
ZED = [(0.22, 0.20), (0.78, 0.20), (0.78, 0.33), (0.42, 0.68), (0.78, 0.68), (0.78, 0.81),
       (0.22, 0.81), (0.22, 0.68), (0.58, 0.33), (0.22, 0.33)]


def inside(poly, x, y):
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def in_rounded_square(x, y, r=0.18):
    cx = min(max(x, r), 1 - r)
    cy = min(max(y, r), 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def colour_at(x, y):
    """RGBA of one point of the icon."""
    if not in_rounded_square(x, y):
        return (0, 0, 0, 0)
    c = NIGHT
    if any(inside(p, x, y) for p in LANES):
        c = LANE
    if inside(ZED, x, y - 0.045):
        c = SHADOW
    if inside(ZED, x, y):
        c = YELLOW
    return c + (255,)


def draw(size, samples=4):
    """Rows of RGBA bytes, each pixel the mean of samples x samples points."""
    rows = []
    n = samples * samples
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    r, g, b, a = colour_at((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / n
            row += bytes([round(acc[i] / acc[3]) if acc[3] else 0 for i in range(3)] + [round(alpha)])
        rows.append(bytes(row))
    return rows


def png(size, samples=4):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    raw = b"".join(b"\0" + row for row in draw(size, samples))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico(images):
    """An icon file holding PNG images (every browser reads those)."""
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = len(head) + 16 * len(images)
    entries, blobs = b"", b""
    for size, data in images:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
        blobs += data
    return head + entries + blobs


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "icon.png"), "wb") as f:
        f.write(png(192))
    with open(os.path.join(out, "favicon.ico"), "wb") as f:
        f.write(ico([(32, png(32)), (16, png(16))]))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Draws the application icon (a warm rounded tile with two open album pages)
into resources/icons/kelvora-<size>.png. Pure Python: zlib + a tiny PNG writer,
4x4 supersampling for smooth edges. Run once; the PNGs are committed."""
import os
import struct
import zlib

TILE = (245, 210, 165)      # warm accent
TILE_EDGE = (216, 166, 102)
PAGE = (37, 37, 40)
PAGE_LINE = (91, 134, 176)


def rounded_rect(x, y, x0, y0, x1, y1, r):
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def sample(u, v):
    """Colour (r, g, b, a) at the unit-square point (u, v)."""
    if not rounded_rect(u, v, 0.02, 0.02, 0.98, 0.98, 0.2):
        return (0, 0, 0, 0)
    if not rounded_rect(u, v, 0.06, 0.06, 0.94, 0.94, 0.17):
        return TILE_EDGE + (255,)
    # Two pages of an open album, meeting at the spine.
    left = rounded_rect(u, v, 0.18, 0.27, 0.485, 0.73, 0.03)
    right = rounded_rect(u, v, 0.515, 0.27, 0.82, 0.73, 0.03)
    if left or right:
        # A photo frame on each page.
        if left and rounded_rect(u, v, 0.23, 0.33, 0.435, 0.56, 0.01):
            return PAGE_LINE + (255,)
        if right and rounded_rect(u, v, 0.565, 0.44, 0.77, 0.67, 0.01):
            return PAGE_LINE + (255,)
        return PAGE + (255,)
    return TILE + (255,)


def render(size, ss=4):
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(ss):
                for sx in range(ss):
                    c = sample((x + (sx + 0.5) / ss) / size, (y + (sy + 0.5) / ss) / size)
                    a = c[3]
                    acc[0] += c[0] * a
                    acc[1] += c[1] * a
                    acc[2] += c[2] * a
                    acc[3] += a
            a = acc[3]
            if a == 0:
                row += bytes(4)
            else:
                row += bytes([round(acc[0] / a), round(acc[1] / a), round(acc[2] / a), round(a / (ss * ss))])
        rows.append(bytes(row))
    return b"".join(rows)


def write_png(path, size, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "icons")
    os.makedirs(out, exist_ok=True)
    for size in (16, 32, 48, 256):
        write_png(os.path.join(out, "kelvora-%d.png" % size), size, render(size))

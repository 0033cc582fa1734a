#!/usr/bin/env python3
"""Draws the VKRB module icon: a 32x32 RGBA PNG (8 bits per channel) showing two
rows of binary digits, 1011 above 0110, in dark type over a rounded teal badge
with an orange rim. Standard library only; the output is deterministic.

Usage: make_icon.py [OUTPUT]   (default: VKRBExport/vkrb/vkrb_icon.png)
"""
import os
import struct
import sys
import zlib

SIZE = 32
TRANSPARENT = (0, 0, 0, 0)
RIM = (232, 132, 38, 255)      # orange
BADGE = (38, 166, 154, 255)    # teal
SHINE = (102, 201, 191, 255)   # lighter teal, top band of the badge
INK = (24, 28, 38, 255)        # dark type

# 5x7 glyphs of the two digits, '#' is ink.
GLYPHS = {
    "0": [".###.",
          "#...#",
          "#...#",
          "#...#",
          "#...#",
          "#...#",
          ".###."],
    "1": ["..#..",
          ".##..",
          "..#..",
          "..#..",
          "..#..",
          "..#..",
          ".###."],
}
ROWS = ["1011", "0110"]


def inside_rounded_rect(x, y, x0, y0, x1, y1, r):
    """Whether the pixel centre (x + .5, y + .5) lies in the rounded rectangle."""
    px, py = x + 0.5, y + 0.5
    if px < x0 or px > x1 or py < y0 or py > y1:
        return False
    cx = min(max(px, x0 + r), x1 - r)
    cy = min(max(py, y0 + r), y1 - r)
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def draw():
    pixels = [[TRANSPARENT] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            if inside_rounded_rect(x, y, 1, 4, 31, 28, 6):
                colour = SHINE if y < 8 else BADGE
                if not inside_rounded_rect(x, y, 3, 6, 29, 26, 4.5):
                    colour = RIM
                pixels[y][x] = colour
    # Two rows of four glyphs: 4 * 5 px + 3 * 1 px = 23 px wide, rows 7 px
    # high with 2 px between them.
    width = 4 * 5 + 3
    left = (SIZE - width) // 2
    top = 8
    for r, digits in enumerate(ROWS):
        for i, d in enumerate(digits):
            gx = left + i * 6
            gy = top + r * 9
            for yy, line in enumerate(GLYPHS[d]):
                for xx, c in enumerate(line):
                    if c == "#":
                        pixels[gy + yy][gx + xx] = INK
    return pixels


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *p) for p in row) for row in pixels)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8 bits, RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "VKRBExport", "vkrb", "vkrb_icon.png")
    with open(out, "wb") as f:
        f.write(png(draw()))


if __name__ == "__main__":
    main()

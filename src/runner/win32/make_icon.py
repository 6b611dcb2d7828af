#!/usr/bin/env python3
"""Writes the program's icon: one icon group of seven 32-bit PNG images
(16 to 256 pixels), a navy rounded square with a white check mark, drawn
here so that no picture file needs to be kept in the tree."""
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256)
NAVY = (0x1B, 0x2A, 0x4A)


def inside_rounded_square(x, y, n):
    r = n * 0.22
    cx = min(max(x, r), n - r)
    cy = min(max(y, r), n - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def near_segment(px, py, ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    qx, qy = ax + t * dx, ay + t * dy
    return (px - qx) ** 2 + (py - qy) ** 2 <= width * width


def pixel(x, y, n):
    # Four samples a pixel keep the edges soft at the small sizes.
    cover = mark = 0
    for sx in (0.25, 0.75):
        for sy in (0.25, 0.75):
            px, py = x + sx, y + sy
            if inside_rounded_square(px, py, n):
                cover += 1
                w = n * 0.07
                if near_segment(px, py, n * 0.28, n * 0.52, n * 0.44, n * 0.68, w) or \
                   near_segment(px, py, n * 0.44, n * 0.68, n * 0.74, n * 0.34, w):
                    mark += 1
    if cover == 0:
        return (0, 0, 0, 0)
    f = mark / cover
    rgb = tuple(int(c * (1 - f) + 255 * f) for c in NAVY)
    return rgb + (cover * 255 // 4,)


def png(n):
    rows = b"".join(b"\0" + bytes(v for x in range(n) for v in pixel(x, y, n)) for y in range(n))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main(out):
    images = [png(n) for n in SIZES]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for n, data in zip(SIZES, images):
        entries += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(out, "wb") as f:
        f.write(header + entries + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1])

"""The game's XPM pictures read for the build's converters: width, height and rows of pixels,
each an (r, g, b) tuple or None where the picture is transparent; and rows of such pixels
written as a PNG."""
import re
import struct
import sys
import zlib


def read_xpm(path):
    rows = re.findall(r'"([^"]*)"', open(path, encoding="ascii").read())
    width, height, count, per_pixel = (int(n) for n in rows[0].split()[:4])
    colours = {}
    for line in rows[1 : 1 + count]:
        key, words = line[:per_pixel], line[per_pixel:].split()
        value = words[words.index("c") + 1]
        colours[key] = None if value.lower() == "none" else tuple(
            int(value[i : i + 2], 16) for i in (1, 3, 5))
    pixels = [[colours[row[x : x + per_pixel]] for x in range(0, width * per_pixel, per_pixel)]
              for row in rows[1 + count : 1 + count + height]]
    if len(pixels) != height or any(len(row) != width for row in pixels):
        sys.exit(f"{path}: not {width} x {height}")
    return width, height, pixels


def png(rows):
    """Rows of pixels, each (r, g, b) or None for transparent, as the bytes of an RGBA PNG."""
    raw = b"".join(b"\0" + b"".join(bytes((*p, 255)) if p else b"\0\0\0\0" for p in row)
                   for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def blown_up(pixels, factor):
    """A picture with each pixel a factor x factor block of it: sharp at any whole size."""
    return [[p for p in row for _ in range(factor)] for row in pixels for _ in range(factor)]

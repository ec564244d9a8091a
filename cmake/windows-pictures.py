#!/usr/bin/env python3
"""The game's XPM pictures as the files a Windows resource script takes.

    windows-pictures.py icon OUT.ico IN.xpm...   one icon, a picture a size
    windows-pictures.py bitmap OUT.bmp IN.xpm    one bitmap; a transparent pixel is fuchsia,
                                                 which the picture itself must not use
"""
import struct
import sys

from xpm import read_xpm

TRANSPARENT = (255, 0, 255)


def info_header(width, height, bits):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, 0, 0, 0, 0, 0)


def icon_image(width, height, pixels):
    # Bottom row first, 32 bits with alpha, then the AND mask (rows padded to 32 bits).
    colour = b"".join(
        bytes((p[2], p[1], p[0], 255)) if p else b"\0\0\0\0"
        for row in reversed(pixels) for p in row)
    stride = (width + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(stride)
        for x, p in enumerate(row):
            if p is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return info_header(width, height * 2, 32) + colour + bytes(mask)


def write_icon(out, inputs):
    pictures = [read_xpm(path) for path in inputs]
    images = [icon_image(*picture) for picture in pictures]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (width, height, _), image in zip(pictures, images):
        data += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    open(out, "wb").write(data + b"".join(images))


def write_bitmap(out, path):
    width, height, pixels = read_xpm(path)
    if any(p == TRANSPARENT for row in pixels for p in row):
        sys.exit(f"{path}: uses fuchsia, the colour that stands for transparent")
    stride = (width * 3 + 3) // 4 * 4
    body = b"".join(
        b"".join(bytes(reversed(p or TRANSPARENT)) for p in row).ljust(stride, b"\0")
        for row in reversed(pixels))
    header = info_header(width, height, 24)
    open(out, "wb").write(b"BM" + struct.pack("<IHHI", 14 + len(header) + len(body), 0, 0,
                                               14 + len(header)) + header + body)


if __name__ == "__main__":
    if len(sys.argv) >= 4 and sys.argv[1] == "icon":
        write_icon(sys.argv[2], sys.argv[3:])
    elif len(sys.argv) == 4 and sys.argv[1] == "bitmap":
        write_bitmap(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)

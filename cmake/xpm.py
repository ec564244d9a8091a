"""The game's XPM pictures read for the build's converters: width, height and rows of pixels,
each an (r, g, b) tuple or None where the picture is transparent."""
import re
import sys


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

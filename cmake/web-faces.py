#!/usr/bin/env python3
"""The faces the browser build draws in, as a C++ header of byte arrays.

    web-faces.py OUT.h NAME=FILE:RANGES...

Each face is cut down to the characters RANGES names (U+0020-007E,U+0400-045F) and loses its
hinting, which stb_truetype does not read: the three faces come to about 40 KB instead of 1.5 MB.
"""
import io
import sys

import logging

from fontTools import subset
from fontTools.ttLib import TTFont


def cut(path, ranges):
    options = subset.Options()
    options.hinting = False
    options.desubroutinize = True
    options.name_IDs = ["*"]
    options.layout_features = ["kern"]
    # The face keeps its file's own modification time, not the build's.
    font = TTFont(path, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=subset.parse_unicodes(ranges))
    subsetter.subset(font)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def main():
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    out, faces = sys.argv[1], sys.argv[2:]
    lines = ["// Made by cmake/web-faces.py from Debian's font files; not edited by hand.",
             "#pragma once", ""]
    for face in faces:
        name, rest = face.split("=", 1)
        path, ranges = rest.rsplit(":", 1)
        data = cut(path, ranges)
        lines.append(f"// {path}, characters {ranges}")
        lines.append(f"alignas(4) const unsigned char {name}[{len(data)}] = {{")
        for i in range(0, len(data), 24):
            lines.append("    " + ",".join(str(b) for b in data[i : i + 24]) + ",")
        lines.append("};")
        lines.append("")
    with open(out, "w", encoding="ascii") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()

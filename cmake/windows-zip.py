#!/usr/bin/env python3
"""The Windows build's portable archive, the same bytes wherever and whenever it is made.

    windows-zip.py OUT.zip EPOCH NAME=FILE...

The entries come in the order given, each dated EPOCH (seconds since 1970; a zip's times have no
zone, so it is written as UTC) and with a fixed mode, whatever the files' own times, the builder's
umask and time zone: the archivers' own choices would carry all three, and the builder's user.
"""
import os
import sys
import time
import zipfile

# The earliest time a zip can hold: 1980-01-01 00:00:00.
ZIP_EPOCH = 315532800


def main():
    out, epoch, entries = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    date = time.gmtime(max(epoch, ZIP_EPOCH))[:6]
    part = out + ".part"
    with zipfile.ZipFile(part, "w") as archive:
        for entry in entries:
            name, path = entry.split("=", 1)
            info = zipfile.ZipInfo(name, date)
            info.compress_type = zipfile.ZIP_DEFLATED
            # Unix modes, for an unzip on Linux (a Wine user's): the program executable.
            info.create_system = 3
            mode = 0o755 if name.endswith(".exe") else 0o644
            info.external_attr = (0o100000 | mode) << 16
            with open(path, "rb") as f:
                archive.writestr(info, f.read())
    os.replace(part, out)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Wraps one PNG picture into a Windows icon file (.ico).

Windows (Vista and later) and Wine read PNG data stored directly inside an icon, so the icon
is the PNG behind a six-byte header and one sixteen-byte directory entry.

    png_to_ico.py INPUT.png OUTPUT.ico
"""
import struct
import sys


def png_size(data: bytes) -> tuple[int, int]:
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise SystemExit("not a PNG picture")
    return struct.unpack(">II", data[16:24])


def main() -> None:
    source, target = sys.argv[1:3]
    with open(source, "rb") as file:
        png = file.read()
    width, height = png_size(png)
    if width > 256 or height > 256:
        raise SystemExit("an icon is at most 256 x 256 pixels")
    header = struct.pack("<HHH", 0, 1, 1)  # reserved, type icon, one picture
    # Width and height 256 are written as 0; colour count 0, planes 1, 32 bits per pixel.
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), 6 + 16)
    with open(target, "wb") as file:
        file.write(header + entry + png)


if __name__ == "__main__":
    main()

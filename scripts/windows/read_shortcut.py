#!/usr/bin/env python3
"""Prints a Windows shortcut's target and working folder, one a line, as Windows paths.

A shortcut (.lnk, the Shell Link format) holds its target in the link information (the
local path, ANSI or UTF-16) and its working folder in the string data that follows it.

    read_shortcut.py FILE.lnk
"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR = 1, 2, 4, 8, 16
IS_UNICODE = 0x80


def c_string(data: bytes, at: int) -> str:
    return data[at : data.index(b"\0", at)].decode("latin-1")


def wide_string(data: bytes, at: int) -> str:
    end = at
    while data[end : end + 2] != b"\0\0":
        end += 2
    return data[at:end].decode("utf-16-le")


def target(data: bytes, info: int) -> str:
    header_size, _, _, local, _, suffix = struct.unpack_from("<IIIIII", data, info + 4)
    if header_size >= 0x24:
        local_wide, suffix_wide = struct.unpack_from("<II", data, info + 28)
        return wide_string(data, info + local_wide) + wide_string(data, info + suffix_wide)
    return c_string(data, info + local) + c_string(data, info + suffix)


def main() -> None:
    data = open(sys.argv[1], "rb").read()
    (flags,) = struct.unpack_from("<I", data, 0x14)
    at = 0x4C
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    path = ""
    if flags & HAS_LINK_INFO:
        path = target(data, at)
        at += struct.unpack_from("<I", data, at)[0]
    width = 2 if flags & IS_UNICODE else 1
    strings = {}
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR):
        if flags & flag:
            (count,) = struct.unpack_from("<H", data, at)
            raw = data[at + 2 : at + 2 + count * width]
            strings[flag] = raw.decode("utf-16-le" if width == 2 else "latin-1")
            at += 2 + count * width
    print(path)
    print(strings.get(HAS_WORKING_DIR, ""))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Packs a folder into a zip, the folder itself at the top.

Names are marked as UTF-8 (general purpose bit 11), which Windows' own zip support reads, so
说明.txt keeps its Chinese name when the download is unpacked on Windows; Info-ZIP's zip 3.0
here leaves that mark out.

Two runs over the same files give the same zip: members in sorted order, each with the time
SOURCE_DATE_EPOCH gives (the files' own times without it) and fixed permissions.

    make_zip.py FOLDER ARCHIVE.zip
"""
import os
import sys
import time
import zipfile

# The earliest time a zip can hold.
EARLIEST = (1980, 1, 1, 0, 0, 0)


def member_time(path: str) -> tuple:
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    seconds = int(epoch) if epoch is not None else int(os.stat(path).st_mtime)
    return max(EARLIEST, tuple(time.gmtime(seconds)[:6]))


def add(target: zipfile.ZipFile, path: str, name: str) -> None:
    folder = os.path.isdir(path)
    info = zipfile.ZipInfo(name + ("/" if folder else ""), member_time(path))
    info.create_system = 3  # Unix, so that the permissions below are read
    info.external_attr = ((0o40755 if folder else 0o100644) << 16) | (0x10 if folder else 0)
    if folder:
        target.writestr(info, b"")
        return
    info.compress_type = zipfile.ZIP_DEFLATED
    with open(path, "rb") as source:
        target.writestr(info, source.read(), compresslevel=9)


def main() -> None:
    folder, archive = sys.argv[1:3]
    parent = os.path.dirname(os.path.abspath(folder))
    with zipfile.ZipFile(archive, "w") as target:
        for root, folders, files in os.walk(folder):
            folders.sort()
            for path in [root] + [os.path.join(root, file) for file in sorted(files)]:
                add(target, path, os.path.relpath(os.path.abspath(path), parent))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Packs a folder into a zip, the folder itself at the top.

Names are marked as UTF-8 (general purpose bit 11), which Windows' own zip support reads, so
说明.txt keeps its Chinese name when the download is unpacked on Windows; Info-ZIP's zip 3.0
here leaves that mark out.

    make_zip.py FOLDER ARCHIVE.zip
"""
import os
import sys
import zipfile


def main() -> None:
    folder, archive = sys.argv[1:3]
    parent = os.path.dirname(os.path.abspath(folder))
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as target:
        for root, folders, files in os.walk(folder):
            folders.sort()
            for name in [root] + [os.path.join(root, file) for file in sorted(files)]:
                target.write(name, os.path.relpath(os.path.abspath(name), parent))


if __name__ == "__main__":
    main()

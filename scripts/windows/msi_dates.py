#!/usr/bin/env python3
"""Sets the dates of an installer's summary information to one moment.

wixl stamps the package with the time it was built (created, last saved); the release takes
the commit's time instead, so that two builds of one commit give the same file.

    msi_dates.py PACKAGE.msi SECONDS_SINCE_1970
"""
import struct
import sys

import olefile

SUMMARY = "\x05SummaryInformation"
VT_FILETIME = 64
# Last printed, created, last saved.
DATE_PROPERTIES = {11, 12, 13}
# FILETIME counts 100 ns from 1601-01-01.
SECONDS_1601_TO_1970 = 11644473600


def with_dates(stream: bytes, filetime: int) -> bytes:
    data = bytearray(stream)
    (sections,) = struct.unpack_from("<I", data, 24)
    for index in range(sections):
        (section,) = struct.unpack_from("<I", data, 28 + index * 20 + 16)
        (count,) = struct.unpack_from("<I", data, section + 4)
        for entry in range(count):
            ident, offset = struct.unpack_from("<II", data, section + 8 + entry * 8)
            (kind,) = struct.unpack_from("<I", data, section + offset)
            if ident in DATE_PROPERTIES and kind == VT_FILETIME:
                struct.pack_into("<Q", data, section + offset + 4, filetime)
    return bytes(data)


def main() -> None:
    package, seconds = sys.argv[1], int(sys.argv[2])
    filetime = (seconds + SECONDS_1601_TO_1970) * 10_000_000
    with olefile.OleFileIO(package, write_mode=True) as database:
        database.write_stream(SUMMARY, with_dates(database.openstream(SUMMARY).read(), filetime))


if __name__ == "__main__":
    main()

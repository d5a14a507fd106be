#!/usr/bin/env python3
"""Prints what a shortcut file (.lnk) points at, one line of tab-separated fields:
target path, working folder, arguments, description (empty when absent).
The shell-link format as documented (MS-SHLLINK): header, item list, link info, strings."""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_DIR, HAS_ARGUMENTS, IS_UNICODE = 0x10, 0x20, 0x80


def c_string(data, at, wide):
    if wide:
        end = at
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[at:end].decode("utf-16-le")
    return data[at:data.index(b"\0", at)].decode("cp932")


def read(data):
    if len(data) < 76 or struct.unpack_from("<I", data, 0)[0] != 76:
        raise ValueError("not a shortcut file")
    flags = struct.unpack_from("<I", data, 20)[0]
    at = 76
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = ""
    if flags & HAS_LINK_INFO:
        size, header, info_flags, _, base = struct.unpack_from("<5I", data, at)
        if info_flags & 1:
            if header >= 0x24:
                target = c_string(data, at + struct.unpack_from("<I", data, at + 28)[0], True)
            else:
                target = c_string(data, at + base, False)
        at += size
    strings = {}
    for bit in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS):
        if flags & bit:
            count = struct.unpack_from("<H", data, at)[0]
            at += 2
            width = 2 if flags & IS_UNICODE else 1
            raw = data[at:at + count * width]
            # Wine counts the terminating NUL too.
            strings[bit] = raw.decode("utf-16-le" if width == 2 else "cp932").rstrip("\0")
            at += count * width
    return [target, strings.get(HAS_WORKING_DIR, ""), strings.get(HAS_ARGUMENTS, ""),
            strings.get(HAS_NAME, "")]


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: read_shortcut.py FILE.lnk")
    try:
        with open(sys.argv[1], "rb") as f:
            print("\t".join(read(f.read())))
    except (OSError, ValueError, struct.error, UnicodeDecodeError) as e:
        sys.exit(f"read_shortcut.py: {sys.argv[1]}: {e}")

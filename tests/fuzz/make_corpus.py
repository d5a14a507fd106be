#!/usr/bin/env python3
"""Writes the seed corpus of data_file_fuzz: tests/fuzz/corpus/data_file/*.tvd.

Each seed reaches one path of the decoder: the worked examples of both versions, the sample
list, Shift-JIS texts and bytes that do not convert back, whole extension blocks, every kind of
damage to a block, cut and padded files, newer versions and files that are no data file.
The seeds are committed; run this again after changing it:

    tests/fuzz/make_corpus.py           writes the corpus (and deletes seeds it no longer makes)
    tests/fuzz/make_corpus.py --check   exits 1 when the committed corpus differs
"""
import pathlib
import struct
import sys
import zlib

TOP = pathlib.Path(__file__).resolve().parents[2]
OUT = TOP / "tests" / "fuzz" / "corpus" / "data_file"

NORMAL, MAXIMISED, MINIMISED = 0, 1, 2
RUN, STOP = 0, 1


def header(version, count):
    return b"TV" + struct.pack("<hh", version, count)


def record(path=b"", folder=b"", argument=b"", window=NORMAL, run=RUN):
    out = b""
    for text in (path, folder, argument):
        assert len(text) <= 255
        out += bytes([len(text)]) + text
    return out + bytes([window, run])


def v100(*records, count=None):
    return header(100, len(records) if count is None else count) + b"".join(records)


def utf8(text):
    # A lone surrogate is written as its own three bytes, as the encoder does.
    return text.encode("utf-8", "surrogatepass")


def ext_row(texts, delay=0, wait=0, limit=60, flags=0, if_running=0, raw_texts=None):
    out = b""
    for text in raw_texts if raw_texts is not None else [utf8(t) for t in texts]:
        out += struct.pack("<I", len(text)) + text
    return out + struct.pack("<HBHBB", delay, wait, limit, flags, if_running)


def block(rows, first_delay=0, count=None, magic=b"TVEX", version=1, crc=None):
    body = magic + struct.pack("<Hhh", version, len(rows) if count is None else count, first_delay)
    body += b"".join(rows)
    return body + struct.pack("<I", zlib.crc32(body) if crc is None else crc)


def v110(records, rows, first_delay=0, count=None, **block_args):
    n = len(records) if count is None else count
    return header(110, n) + b"".join(records) + block(rows, first_delay, **block_args)


def best_ansi(text):
    """A record's form of a text: Shift-JIS, '?' for what it lacks, cut at 255 bytes."""
    out = b""
    for ch in text:
        try:
            b = ch.encode("cp932")
        except UnicodeEncodeError:
            b = b"?"
        if len(out) + len(b) > 255:
            break
        out += b
    return out


def extended(entries, first_delay=0):
    """A whole version-110 file of (path, folder, argument, window, run, options) entries."""
    records = [record(best_ansi(p), best_ansi(f), best_ansi(a), w, r) for p, f, a, w, r, _ in entries]
    rows = [ext_row((p, f, a), **opts) for p, f, a, _, _, opts in entries]
    return v110(records, rows, first_delay)


def seeds():
    s = {}
    # Version 100: the worked example (one row, maximised, not run), an empty list, the sample.
    worked = v100(record(b"C:\\A.EXE", b"C:\\", b"", MAXIMISED, STOP))
    assert worked == bytes.fromhex("5456 6400 0100 08433A5C412E455845 03433A5C 00 01 01")
    s["v100-worked-example"] = worked
    s["v100-empty-list"] = header(100, 0)
    s["v100-demo"] = (TOP / "examples" / "demo.tvd").read_bytes()
    s["v100-unknown-codes"] = v100(
        record(b"C:\\A.EXE", b"C:\\", b"", MAXIMISED, STOP),
        record(b"notepad.exe", b"", b"a b", NORMAL, RUN),
        record(b"x", b"y", b"z", 7, 9),
        record(b"", b"", b"", 255, 255))
    s["v100-longest-record"] = v100(record(b"p" * 255, b"\x82\xa0" * 127 + b"w", b"a" * 255, MINIMISED, RUN))
    # Shift-JIS texts, with trail bytes that look like a backslash (0x5C).
    s["v100-shift-jis"] = v100(record("C:\\ソフト\\表示.exe".encode("cp932"), "D:\\ツール".encode("cp932"),
                                      "／ｎ ファイル".encode("cp932")))
    # Bytes that give no text converting back to them: a lone lead byte at a field's end, a lead
    # byte before a NUL, a lone trail byte; they are kept and written back as read.
    s["v100-kept-bytes"] = v100(record(b"C:\\AB\x83", b"X\x83\x00Y", b"\x5c\x80"),
                                record(b"\x00", b"\xff", b"\x81"))
    # Damage to version 100: a cut inside the second record, a count above and below the records,
    # a negative count, bytes after the records (never read), a header cut short.
    two = v100(record(b"C:\\A.EXE", b"C:\\"), record(b"notepad.exe", b"", b"readme.txt", NORMAL, STOP))
    s["v100-cut-in-record"] = two[:-7]
    s["v100-count-above-records"] = v100(record(b"C:\\A.EXE"), count=5)
    s["v100-count-below-records"] = v100(record(b"a.exe"), record(b"b.exe"), record(b"c.exe"), count=1)
    s["v100-negative-count"] = v100(record(b"C:\\A.EXE"), count=-1)
    s["v100-trailing-bytes"] = worked + b"TVEX\x01\x00junk"
    s["header-cut-after-version"] = b"TVd"
    s["header-magic-only"] = b"TV"
    # Newer versions than the program writes: 101, one above 110 with a block, the largest.
    s["v101-newer"] = header(101, 1) + record(b"C:\\A.EXE")
    s["v120-newer-with-block"] = header(120, 1) + record(b"C:\\A.EXE") + block([ext_row(("C:\\A.EXE", "", ""))])
    s["v32767-newest"] = header(32767, 1) + record(b"C:\\A.EXE")
    # Not a data file.
    s["not-data-file-lowercase-magic"] = b"tv" + worked[2:]
    s["not-data-file-text"] = b"[Settings]\r\nSortKey=2\r\n"

    # Version 110: the worked example of the block (60 bytes).
    worked110 = v110([record(b"C:\\A.EXE")],
                     [ext_row(("C:\\A.EXE", "", ""), delay=5, wait=2, limit=30, flags=1, if_running=1)],
                     first_delay=10)
    assert len(worked110) == 60 and worked110[-4:] == bytes.fromhex("D701C4E2")
    s["v110-worked-example"] = worked110
    s["v110-no-rows-first-delay"] = v110([], [], first_delay=600)
    # Every reason for the block and every option value: texts the code page lacks, texts over
    # 255 bytes, a pair of surrogates and lone ones, a long wait limit.
    s["v110-every-option"] = extended([
        ("C:\\Café\\é.exe", "", "", NORMAL, RUN, dict(delay=600, wait=1, limit=1, if_running=1)),
        ("D:\\한국어\\프로그램.exe", "D:\\한국어", "-x", MAXIMISED, STOP, dict(wait=2, limit=3600, flags=1,
                                                                              if_running=2)),
        ("a" * 300 + ".exe", "あ" * 140, "", MINIMISED, RUN, {}),
        ("C:\\\U0001F600.exe", "C:\\\ud800lone", "\udc00", 7, 9, {}),
        ("plain.exe", "", "", NORMAL, RUN, dict(delay=5)),
    ], first_delay=30)
    s["v110-shift-jis"] = extended([("C:\\ソフト\\表示.exe", "D:\\ツール", "／ｎ", NORMAL, RUN, dict(delay=1))])

    # Damage to a block, each on its own: it is ignored as a whole and the records count.
    one = [record(b"C:\\A.EXE")]
    row = ext_row(("C:\\A.EXE", "", ""), delay=5)
    s["v110-bad-magic"] = v110(one, [row], magic=b"TVEY")
    s["v110-bad-block-version"] = v110(one, [row], version=2)
    s["v110-count-disagrees"] = v110(one, [row, row], count=1)
    s["v110-negative-count"] = header(110, -1) + block([], count=-1)
    s["v110-bad-crc"] = v110(one, [row], crc=0x12345678)
    s["v110-first-delay-over"] = v110(one, [row], first_delay=601)
    s["v110-delay-over"] = v110(one, [ext_row(("a", "", ""), delay=601)])
    s["v110-wait-unknown"] = v110(one, [ext_row(("a", "", ""), wait=3)])
    s["v110-wait-limit-zero"] = v110(one, [ext_row(("a", "", ""), wait=2, limit=0)])
    s["v110-wait-limit-over"] = v110(one, [ext_row(("a", "", ""), limit=3601)])
    s["v110-unknown-flag"] = v110(one, [ext_row(("a", "", ""), flags=3)])
    s["v110-if-running-unknown"] = v110(one, [ext_row(("a", "", ""), if_running=3)])
    s["v110-bad-utf8"] = v110(one, [ext_row(None, raw_texts=[b"C:\\\xc3\x28", b"", b""])])
    s["v110-overlong-utf8"] = v110(one, [ext_row(None, raw_texts=[b"\xc0\xaf", b"", b""])])
    s["v110-cut-utf8"] = v110(one, [ext_row(None, raw_texts=[b"", b"\xe3\x81", b""])])
    s["v110-length-over-limit"] = header(110, 1) + one[0] + b"TVEX\x01\x00\x01\x00\x00\x00" + struct.pack("<I", 98302)
    whole = v110(one, [row])
    s["v110-block-cut"] = whole[:-9]
    s["v110-checksum-cut"] = whole[:-2]
    s["v110-byte-after-block"] = whole + b"\x00"
    s["v110-no-block"] = header(110, 1) + one[0]
    s["v110-records-cut"] = header(110, 2) + one[0] + record(b"b")[:3]
    return s


def main():
    check = sys.argv[1:] == ["--check"]
    wanted = {name + ".tvd": data for name, data in seeds().items()}
    present = {p.name: p.read_bytes() for p in OUT.glob("*.tvd")} if OUT.is_dir() else {}
    if check:
        if present != wanted:
            differ = sorted(set(present) ^ set(wanted) | {n for n in wanted if present.get(n, wanted[n]) != wanted[n]})
            print("the seed corpus differs from tests/fuzz/make_corpus.py: " + ", ".join(differ))
            return 1
        return 0
    OUT.mkdir(parents=True, exist_ok=True)
    for name in set(present) - set(wanted):
        (OUT / name).unlink()
    for name, data in wanted.items():
        (OUT / name).write_bytes(data)
    print(f"{len(wanted)} seeds, {sum(map(len, wanted.values()))} bytes in {OUT.relative_to(TOP)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

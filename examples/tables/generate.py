#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the ready-made tables of this folder from the system's iconv, into
the folder given (python3 generate.py examples/tables) and nowhere else.

Each table maps the bytes 128..255 of one 8-bit Cyrillic set onto the bytes
that stand for the same characters in the other. The bytes left over, whose
character the other set lacks (or that stand for none), are exchanged with
the bytes left over on the other side, in ascending order; a byte left over
on both sides is not listed, so it passes through unchanged. The two tables
of a pair are thus inverse permutations of all 256 bytes: a conversion and
its reverse give every byte back. Every pair line ends with a comment naming
its character.

Each set, Windows-1251 too, also gets a table into UTF-8: every byte 128..255
becomes the bytes of its character in UTF-8, one pair line for each of them
(a source on several lines is replaced by all its targets); a byte that stands
for no character becomes U+FFFD. The bytes 0..127 are ASCII in every set and
pass through unchanged.
"""
import subprocess
import sys
import unicodedata
from pathlib import Path

EDITOR_SET = "WINDOWS-1251"
SETS = {"koi8-r": "KOI8-R", "koi8-u": "KOI8-U", "cp866": "CP866",
        "iso-8859-5": "ISO-8859-5", "mac-cyrillic": "MACCYRILLIC"}
UTF8 = "UTF-8"
REPLACEMENT = "\ufffd"
FORBIDDEN = {10, 13, 26}  # line ends and the end-of-content byte cannot be targets
HIGH = range(128, 256)


def iconv(data: bytes, source: str, target: str):
    run = subprocess.run(["iconv", "-f", source, "-t", target], input=data, capture_output=True)
    return run.stdout if run.returncode == 0 else None


def character(byte: int, charset: str) -> str:
    decoded = iconv(bytes([byte]), charset, "UTF-8")
    if not decoded:
        return "no character in %s" % charset
    char = decoded.decode("utf-8")
    return "U+%04X %s" % (ord(char), unicodedata.name(char, "U+%04X" % ord(char)))


def counterparts(source: str, target: str):
    """The bytes 128..255 of `source` whose character `target` has, with its byte."""
    found = {}
    for byte in HIGH:
        converted = iconv(bytes([byte]), source, target)
        if converted and len(converted) == 1 and converted[0] not in FORBIDDEN:
            found[byte] = converted[0]
    return found


def exchanges(found):
    """Pairs the bytes left over on each side; one left on both sides stays itself."""
    sources = [b for b in HIGH if b not in found]
    targets = [b for b in HIGH if b not in set(found.values())]
    both = set(sources) & set(targets)
    return dict(zip([b for b in sources if b not in both], [b for b in targets if b not in both]))


def table(source: str, target: str):
    found = counterparts(source, target)
    swapped = exchanges(found)
    pairs = []
    for byte in HIGH:
        if byte in found:
            pairs.append((byte, found[byte], character(byte, source)))
        elif byte in swapped:
            comment = "%s, exchanged for %s: neither set has the other's" % (
                character(byte, source), character(swapped[byte], target))
            pairs.append((byte, swapped[byte], comment))
    return pairs


def utf8_table(source: str):
    """One pair for each UTF-8 byte of each byte's character, in order."""
    pairs = []
    for byte in HIGH:
        decoded = iconv(bytes([byte]), source, UTF8)
        if decoded:
            comment = character(byte, source)
        else:
            decoded = REPLACEMENT.encode()
            comment = "no character in %s, written as U+FFFD REPLACEMENT CHARACTER" % source
        for place, target in enumerate(decoded, 1):
            pairs.append((byte, target, "%s, byte %d of %d" % (comment, place, len(decoded))))
    return pairs


def write(path: Path, source: str, target: str):
    pairs = utf8_table(source) if target == UTF8 else table(source, target)
    lines = [b"%d %s -> %s, made by generate.py from iconv" % (len(pairs), source.encode(), target.encode())]
    lines += [bytes([s, t]) + b" " + comment.encode() for s, t, comment in pairs]
    path.write_bytes(b"\r\n".join(lines) + b"\r\n")


def main():
    """Writes the tables into the folder given, and nowhere else."""
    if len(sys.argv) != 2 or not Path(sys.argv[1]).is_dir():
        print("usage: generate.py FOLDER  (writes the tables into FOLDER, which must exist;\n"
              "       examples/tab.txt is a copy of koi8-r_to_cp1251.txt)", file=sys.stderr)
        return 2
    folder = Path(sys.argv[1])
    for short, name in SETS.items():
        write(folder / f"{short}_to_cp1251.txt", name, EDITOR_SET)
        write(folder / f"cp1251_to_{short}.txt", EDITOR_SET, name)
        write(folder / f"{short}_to_utf-8.txt", name, UTF8)
    write(folder / "cp1251_to_utf-8.txt", EDITOR_SET, UTF8)
    return 0


if __name__ == "__main__":
    sys.exit(main())

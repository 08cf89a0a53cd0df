#!/usr/bin/env python3
"""Writes the ready-made tables of this folder from the system's iconv, into
the folder given (python3 generate.py examples/tables) and nowhere else.

Each table maps the bytes 128..255 of one 8-bit Cyrillic set onto the bytes
that stand for the same characters in the other; a byte whose character the
other set lacks is left out, so it passes through unchanged. Every pair line
ends with a comment naming its character.
"""
import subprocess
import sys
import unicodedata
from pathlib import Path

EDITOR_SET = "WINDOWS-1251"
SETS = {"koi8-r": "KOI8-R", "koi8-u": "KOI8-U", "cp866": "CP866",
        "iso-8859-5": "ISO-8859-5", "mac-cyrillic": "MACCYRILLIC"}
FORBIDDEN = {10, 13, 26}  # line ends and the end-of-content byte cannot be targets


def iconv(data: bytes, source: str, target: str):
    run = subprocess.run(["iconv", "-f", source, "-t", target], input=data, capture_output=True)
    return run.stdout if run.returncode == 0 else None


def table(source: str, target: str):
    pairs = []
    for byte in range(128, 256):
        converted = iconv(bytes([byte]), source, target)
        if not converted or len(converted) != 1 or converted[0] in FORBIDDEN:
            continue
        char = iconv(bytes([byte]), source, "UTF-8").decode("utf-8")
        name = unicodedata.name(char, "U+%04X" % ord(char))
        pairs.append((byte, converted[0], "U+%04X %s" % (ord(char), name)))
    return pairs


def write(path: Path, source: str, target: str):
    pairs = table(source, target)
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
    return 0


if __name__ == "__main__":
    sys.exit(main())

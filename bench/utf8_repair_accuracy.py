#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How often `sorvel-recode` repairs UTF-8 text that was read in an 8-bit set
and saved as UTF-8 again, on held-out text the model never saw.

Usage: utf8_repair_accuracy.py SORVEL_RECODE [--pieces N] [--seed S] [--quick]

Samples: pieces of the held-out corpora of bench/guess_samples.py whose UTF-8
form is at most 16 to 4096 bytes, each read in Windows-1251, KOI8-R, CP866,
ISO-8859-1 and Windows-1252 and written as UTF-8 again. --auto is right when
it writes the piece's UTF-8 bytes back, refuses when it writes nothing
(status 1), and is wrong otherwise; --guess is right when its first
candidate is the repair of that set. Then what must never be converted: UTF-8
text of other languages read in each set, ordinary UTF-8 pieces, and the
non-Cyrillic samples of bench/guess_accuracy.py. --quick runs a handful of
samples: a check that the script works, not a figure.
"""
import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import guess_samples as gs  # noqa: E402
from guess_tool import Tool, auto_counts  # noqa: E402

LENGTHS = [16, 40, 200, 4096]
# The form of the set as the tool names its repair, and how a program that
# read the text in it decoded each byte. Where Windows-1251 and Windows-1252
# have no character, the byte becomes the control of the same number, as
# Windows and browsers make it.
SETS = {"CP1251": ("cp1251", "cp1251"), "KOI8-R": ("koi8-r", "koi8_r"),
        "CP866": ("cp866", "cp866"), "ISO-8859-1": ("latin-1", "latin_1"),
        "CP1252": ("latin-1", "cp1252")}


def percent(n, total):
    return f"{100.0 * n / total:.2f}" if total else "-"


def misread(utf8, codec):
    return "".join(bytes([b]).decode(codec, errors="ignore") or chr(b) for b in utf8).encode()


def utf8_piece(rng, text, length):
    """A piece of `text` with a Cyrillic letter, at most `length` bytes in UTF-8."""
    for _ in range(10000):
        at = rng.randrange(len(text) - length)
        piece = text[at:at + length]
        while len(piece.encode()) > length:
            piece = piece[:len(piece) - max(1, (len(piece.encode()) - length) // 3)]
        if gs.CYRILLIC.search(piece):
            return piece.encode()
    return None


def repairs(tool, corpora, rng, count):
    print("## The repair: --guess first candidate and --auto\n")
    print("| corpus | bytes | read in | samples | --guess right % | --auto right % | refused % "
          "| wrong % |")
    print("|---|---|---|---|---|---|---|---|")
    totals = {}
    for corpus, (_, text) in corpora.items():
        for length in LENGTHS:
            pieces = [p for p in (utf8_piece(rng, text, length) for _ in range(count)) if p]
            for charset, (name, codec) in SETS.items():
                data = [misread(p, codec) for p in pieces]
                tops = tool.top_names(tool.files(data))
                top_right = sum(t == "utf-8:" + name for t in tops)
                right, refused, wrong = auto_counts(tool.auto(data), pieces)
                n = len(data)
                print(f"| {corpus} | {length} | {charset} | {n} | {percent(top_right, n)} | "
                      f"{percent(right, n)} | {percent(refused, n)} | {percent(wrong, n)} |")
                for key in ((length, charset), (length, "all")):
                    t = totals.setdefault(key, [0, 0, 0, 0, 0])
                    for i, v in enumerate((n, top_right, right, refused, wrong)):
                        t[i] += v
    print("\n| bytes | read in | samples | --guess right % | --auto right % | refused % | wrong % |")
    print("|---|---|---|---|---|---|---|")
    for (length, charset), (n, top, right, refused, wrong) in totals.items():
        print(f"| {length} | {charset} | {n} | {percent(top, n)} | {percent(right, n)} | "
              f"{percent(refused, n)} | {percent(wrong, n)} |")
    print()


def never_converted(tool, corpora, rng, count, not_cyrillic):
    print("## --auto on what must not be converted\n")
    print("| kind | samples | refused | converted | by a repair | said to be UTF-8 |")
    print("|---|---|---|---|---|---|")
    kinds = {}
    for language in ("fr", "de", "cs", "tr", "ja", "zh_CN"):
        text = " ".join(t for t in gs.mo_texts(language) if not gs.CYRILLIC.search(t))
        for length in (16, 40, 200):
            for _ in range(count):
                at = rng.randrange(max(1, len(text) - length))
                piece = text[at:at + length].encode()
                if all(b < 0x80 for b in piece):
                    continue
                for charset, (_, codec) in SETS.items():
                    kinds.setdefault(f"UTF-8 {language} read in {charset}", []).append(
                        misread(piece, codec))
    for corpus, (_, text) in corpora.items():
        for length in (16, 200, 4096):
            pieces = [p for p in (utf8_piece(rng, text, length) for _ in range(count)) if p]
            kinds.setdefault(f"ordinary UTF-8, {corpus}", []).extend(pieces)
    for length in (16, 40, 200):
        for kind, data in gs.not_cyrillic_samples(rng, length, not_cyrillic):
            kinds.setdefault(f"not Cyrillic: {kind}", []).append(data)
    totals = [0, 0, 0, 0, 0]
    for kind, data in kinds.items():
        results = tool.auto(data)
        refused = sum(s == 1 for s, _, _ in results)
        said = sum(s == 1 and "the input is UTF-8 text" in err for s, _, err in results)
        repaired = sum(s == 0 and '"utf-8:' in err for s, _, err in results)
        row = [len(data), refused, len(data) - refused, repaired, said]
        totals = [t + r for t, r in zip(totals, row)]
        for (s, _, err), sample in zip(results, data):
            if s == 0:
                print(f"<!-- converted: {err.strip()} {sample[:60]!r} -->")
        print(f"| {kind} | " + " | ".join(str(r) for r in row) + " |")
    print("| **all** | " + " | ".join(f"**{t}**" for t in totals) + " |\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("tool")
    parser.add_argument("--pieces", type=int, default=100, help="pieces per corpus and length")
    parser.add_argument("--seed", type=int, default=2026)
    parser.add_argument("--not-cyrillic", type=int, default=175,
                        help="non-Cyrillic samples per kind and length, as guess_accuracy.py takes")
    parser.add_argument("--quick", action="store_true", help="a few samples: a check of the script")
    args = parser.parse_args()
    count = 2 if args.quick else args.pieces
    not_cyrillic = 1 if args.quick else args.not_cyrillic
    rng = gs.random_generator(args.seed)
    tool = Tool(args.tool)
    corpora = gs.held_out_corpora()
    print(f"Samples: {count} pieces per corpus, length and set, seed {args.seed}; "
          f"{not_cyrillic} non-Cyrillic samples per kind and length; corpora: " +
          ", ".join(f"{name} ({len(text)} characters)" for name, (_, text) in corpora.items()) +
          ".\n")
    repairs(tool, corpora, rng, count)
    never_converted(tool, corpora, rng, count, not_cyrillic)
    return 0


if __name__ == "__main__":
    sys.exit(main())

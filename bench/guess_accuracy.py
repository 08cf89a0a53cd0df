#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How often `sorvel-recode --guess` and `--auto` are right, beside uchardet,
enca, chardet and charset-normalizer, on text the model never saw.

Usage: guess_accuracy.py SORVEL_RECODE [--pieces N] [--seed S] [--quick] [--no-files]
                         [--top-only] [--lengths 8,16]

Samples (bench/guess_samples.py): pieces of 8 to 4096 characters of each
held-out corpus, in each 8-bit set that holds its letters. A guess is right
when what its first candidate makes of the sample is byte for byte the
Windows-1251 piece; a detector is right when reading the sample in the set it
names gives that piece; the same again by how many Cyrillic letters a piece
holds. Then: all-caps pieces (with and without --depth 2);
--auto on pieces, on whole files of 64 KiB to 64 MiB, on Cyrillic words among
Latin text, on languages outside the model, on what is not Cyrillic at all
and on UTF-8; chains; speed. --quick runs a handful of samples: a check that
the script works, not a figure. --top-only runs the first section alone, and
--lengths there only the lengths named; the samples are those of the full run.
"""
import argparse
import statistics
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import guess_detectors  # noqa: E402
import guess_files  # noqa: E402
import guess_samples as gs  # noqa: E402
from guess_tool import Tool, auto_counts  # noqa: E402

LENGTHS = [8, 16, 40, 200, 4096]


def percent(right, total):
    return f"{100.0 * right / total:.2f}" if total else "-"


def encode(piece, charset):
    if charset == "MACCYRILLIC" and "€" in piece:
        return None  # iconv and Python differ on the byte that holds it
    return piece.encode(gs.ENCODINGS[charset])


def corpus_samples(rng, language, text, length, count):
    codecs = [gs.ENCODINGS[c] for c in gs.CORPUS_ENCODINGS[language]]
    return [p for p in gs.pieces(rng, text, length, count, codecs) if "€" not in p]


# Pieces by how many Cyrillic letters they hold: with one or two among Latin
# text and signs, those letters alone tell the sets apart.
LETTER_GROUPS = ("1", "2", "3 or more")


def letter_group(piece):
    return LETTER_GROUPS[min(len(gs.CYRILLIC.findall(piece)), 3) - 1]


def accuracy(tool, detectors, corpora, rng, count, lengths=None):
    names = ["sorvel-recode"] + list(detectors)
    print("## Top candidate right, %\n")
    print("| corpus | length | encoding | samples | " + " | ".join(names) + " |")
    print("|---|---|---|---|" + "---|" * len(names))
    by_letters = {}  # (corpus, length, group) -> [right by name..., samples]
    for corpus, (language, text) in corpora.items():
        for length in LENGTHS:
            pieces = corpus_samples(rng, language, text, length, count)
            if lengths is not None and length not in lengths:
                continue  # drawn all the same, so that the others are the full run's
            totals = [0] * (len(names) + 1)
            groups = [letter_group(p) for p in pieces]
            for charset in gs.CORPUS_ENCODINGS[language]:
                data = [encode(p, charset) for p in pieces]
                expected = [p.encode("cp1251") for p in pieces]
                right = [[r == e for r, e in zip(tool.top_results(data), expected)]]
                paths = tool.files(data)
                for detect in detectors.values():
                    found = detect(paths, language)
                    right.append([guess_detectors.decodes_to(d, f, e)
                                  for d, f, e in zip(data, found, expected)])
                tool.remove(paths)
                for i, group in enumerate(groups):
                    counts = by_letters.setdefault((corpus, length, group), [0] * (len(names) + 1))
                    for k, results in enumerate(right):
                        counts[k] += results[i]
                    counts[-1] += 1
                n = len(pieces)
                print(f"| {corpus} | {length} | {charset} | {n} | " +
                      " | ".join(percent(sum(r), n) for r in right) + " |")
                totals = [t + r for t, r in zip(totals, [sum(r) for r in right] + [n])]
            print(f"| {corpus} | **{length}** | **all** | {totals[-1]} | " +
                  " | ".join(f"**{percent(r, totals[-1])}**" for r in totals[:-1]) + " |")
    print()
    print("## Top candidate right by the Cyrillic letters a piece holds, % (every set)\n")
    print("| corpus | length | letters | samples | " + " | ".join(names) + " |")
    print("|---|---|---|---|" + "---|" * len(names))
    for corpus, length in dict.fromkeys(key[:2] for key in by_letters):
        groups = [g for g in LETTER_GROUPS if (corpus, length, g) in by_letters]
        if groups == [LETTER_GROUPS[-1]]:
            continue  # every piece holds three or more
        for group in groups:
            counts = by_letters[(corpus, length, group)]
            print(f"| {corpus} | {length} | {group} | {counts[-1]} | " +
                  " | ".join(percent(r, counts[-1]) for r in counts[:-1]) + " |")
    print()


def all_caps(tool, corpora, rng, count):
    print("## All capitals (ru corpora, every set)\n")
    print("| length | depth | samples | top right % | --auto right % | refused % | wrong % "
          "| case changed and written |")
    print("|---|---|---|---|---|---|---|---|")
    for length in (40, 200):
        data, expected = [], []
        for corpus, (language, text) in corpora.items():
            if language != "ru" or "tuned" in corpus:
                continue
            for piece in corpus_samples(rng, language, text.upper(), length, count // 2):
                for charset in gs.CORPUS_ENCODINGS[language]:
                    sample = encode(piece, charset)
                    if sample is not None:
                        data.append(sample)
                        expected.append(piece.encode("cp1251"))
        for depth in ("1", "2"):
            tops = tool.top_results(data, "--depth", depth)
            autos = tool.auto(data, "--depth", depth)
            right, refused, wrong = auto_counts(autos, expected)
            lowered = sum(s == 0 and out != e and out is not None and out.lower() == e.lower()
                          for (s, out, _), e in zip(autos, expected))
            n = len(data)
            print(f"| {length} | {depth} | {n} | "
                  f"{percent(sum(t == e for t, e in zip(tops, expected)), n)} | "
                  f"{percent(right, n)} | {percent(refused, n)} | {percent(wrong, n)} | {lowered} |")
    print()


def auto_pieces(tool, corpora, rng, count):
    print("## --auto on pieces\n")
    print("| corpus | length | samples | right % | refused % | wrong % |")
    print("|---|---|---|---|---|---|")
    for corpus, (language, text) in corpora.items():
        for length in (40, 200, 4096):
            data, expected = [], []
            for piece in corpus_samples(rng, language, text, length, count):
                for charset in gs.CORPUS_ENCODINGS[language]:
                    data.append(encode(piece, charset))
                    expected.append(piece.encode("cp1251"))
            right, refused, wrong = auto_counts(tool.auto(data), expected)
            n = len(data)
            print(f"| {corpus} | {length} | {n} | {percent(right, n)} | {percent(refused, n)} | "
                  f"{percent(wrong, n)} |")
    print()


def mixed(tool, corpora, rng, count):
    print("## --auto on Cyrillic words among Latin text, digits and marks\n")
    print("| kind | samples | right % | refused % | wrong % |")
    print("|---|---|---|---|---|")
    for kind, samples in gs.mixed_samples_by_kind(rng, corpora, count).items():
        expected = [text.encode("cp1251") for _, text, _ in samples]
        right, refused, wrong = auto_counts(tool.auto([d for d, _, _ in samples]), expected)
        n = len(samples)
        print(f"| {kind} | {n} | {percent(right, n)} | {percent(refused, n)} | {percent(wrong, n)} |")
    print()


def outside(tool, rng, count):
    print("## --auto on languages outside the model (8 to 200 characters, every set)\n")
    print("| language | samples | right % | refused % | wrong % |")
    print("|---|---|---|---|---|")
    samples = gs.outside_samples(rng, [8, 16, 40, 200], count)
    for language in ("bg", "be", "sr", "mk"):
        mine = [s for s in samples if s[0] == language]
        data = [p.encode(gs.ENCODINGS[c]) for _, _, c, p in mine]
        right, refused, wrong = auto_counts(tool.auto(data), [p.encode("cp1251") for *_, p in mine])
        n = len(mine)
        print(f"| {language} | {n} | {percent(right, n)} | {percent(refused, n)} | "
              f"{percent(wrong, n)} |")
    print()


def not_cyrillic(tool, rng, count):
    print("## --auto on what is not Cyrillic text (16, 40 and 200 bytes)\n")
    print("| kind | samples | refused | converted | of those, changed |")
    print("|---|---|---|---|---|")
    by_kind = {}
    for length in (16, 40, 200):
        for kind, data in gs.not_cyrillic_samples(rng, length, count):
            by_kind.setdefault(kind, []).append(data)
    totals = [0, 0, 0, 0]
    for kind, data in by_kind.items():
        results = tool.auto(data)
        refused = sum(s == 1 for s, _, _ in results)
        changed = sum(s == 0 and out != d for (s, out, _), d in zip(results, data))
        row = [len(data), refused, len(data) - refused, changed]
        totals = [t + r for t, r in zip(totals, row)]
        print(f"| {kind} | " + " | ".join(str(r) for r in row) + " |")
    print("| **all** | " + " | ".join(f"**{t}**" for t in totals) + " |\n")


def utf8(tool, corpora, rng, count):
    print("## UTF-8 input (--auto)\n")
    for corpus, (language, text) in corpora.items():
        for length in (16, 200):
            data = [p.encode() for p in corpus_samples(rng, language, text, length, count)]
            said = sum(s == 1 and "the input is UTF-8 text" in err for s, _, err in tool.auto(data))
            print(f"- {corpus}, {length} characters: said to be UTF-8 {said}/{len(data)} "
                  f"({percent(said, len(data))} %)")
    print()


def chains(tool, corpora, rng, count):
    """Pieces run once through a ready-made table that does not make them
    Windows-1251, then --guess --depth 2."""
    print("## Chains at 200 bytes (--depth 2)\n")
    restored = total = 0
    for corpus, (language, text) in corpora.items():
        data, expected = [], []
        for piece in corpus_samples(rng, language, text, 200, max(1, count // 4)):
            for charset in gs.CORPUS_ENCODINGS[language]:
                sample = encode(piece, charset)
                wrong = [tool.tables.apply(name, sample) for name in tool.tables.maps]
                wrong = [w for w in wrong if w != piece.encode("cp1251")]
                data.append(rng.choice(wrong))
                expected.append(piece.encode("cp1251"))
        tops = tool.top_results(data, "--depth", "2")
        restored += sum(t == e for t, e in zip(tops, expected))
        total += len(data)
    print(f"- samples (piece x set, one random wrong table each): {total}")
    print(f"- top candidate right: {restored} ({percent(restored, total)} %)\n")


def speed(tool, corpora, runs):
    words = " ".join(t for lang, t in corpora.values() if lang == "ru").split(" ")
    text = "".join(w + ("\n" if i % 12 == 11 else " ") for i, w in enumerate(words))  # in lines
    data = text.encode("koi8_r", errors="replace")
    path = tool.file((data * (2 ** 20 // len(data) + 1))[:2 ** 20])
    print(f"## Speed on 1 MiB of KOI8-R text (median of {runs} interleaved runs, wall clock)\n")
    commands = {
        "-t koi8-r_to_cp1251 (a plain conversion)": ["-t", "koi8-r_to_cp1251", str(path)],
        "--guess": ["--guess", str(path)],
        "--guess --depth 2": ["--guess", "--depth", "2", str(path)],
        "--auto": ["--auto", str(path)],
    }
    times = {name: [] for name in commands}
    for _ in range(runs):
        for name, args in commands.items():
            start = time.perf_counter()
            subprocess.run([tool.path, *args], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=False)
            times[name].append(time.perf_counter() - start)
    plain = statistics.median(next(iter(times.values())))
    for name, values in times.items():
        median = statistics.median(values)
        print(f"- {name}: {median * 1000:.1f} ms ({median / plain:.1f} x the conversion)")
    print()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("tool")
    parser.add_argument("--pieces", type=int, default=240, help="pieces per corpus and length")
    parser.add_argument("--seed", type=int, default=2026)
    parser.add_argument("--quick", action="store_true", help="a few samples: a check of the script")
    parser.add_argument("--no-files", action="store_true", help="leave out the whole files")
    parser.add_argument("--top-only", action="store_true", help="only the top candidate section")
    parser.add_argument("--lengths", help="with --top-only: these lengths, comma-separated")
    args = parser.parse_args()
    if args.lengths and not args.top_only:
        parser.error("--lengths goes with --top-only")
    count = 3 if args.quick else args.pieces
    rng = gs.random_generator(args.seed)
    tool = Tool(args.tool)
    corpora = gs.held_out_corpora()
    detectors = guess_detectors.available()
    print(f"Samples: {count} pieces per corpus and length, seed {args.seed}; corpora: " +
          ", ".join(f"{name} ({len(text)} characters)" for name, (_, text) in corpora.items()) +
          "; detectors: " + ", ".join(detectors) + ".\n")
    lengths = [int(n) for n in args.lengths.split(",")] if args.lengths else None
    accuracy(tool, detectors, corpora, rng, count, lengths)
    if args.top_only:
        return 0
    all_caps(tool, corpora, rng, count)
    auto_pieces(tool, corpora, rng, count)
    if not args.no_files:
        guess_files.whole_files(tool, corpora, rng, quick=args.quick)
    mixed(tool, corpora, rng, max(1, count // 4))
    outside(tool, rng, count)
    not_cyrillic(tool, rng, max(1, count * 175 // 240))
    utf8(tool, corpora, rng, count)
    chains(tool, corpora, rng, count)
    speed(tool, corpora, 3 if args.quick else 11)
    return 0


if __name__ == "__main__":
    sys.exit(main())

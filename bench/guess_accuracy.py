#!/usr/bin/env python3
"""How often `sorvel-recode --guess` finds the table, beside uchardet and enca.

Usage: guess_accuracy.py SORVEL_RECODE [--pieces N] [--seed S] [--quick]

Samples are pieces of 8, 16, 40 and 200 bytes of held-out Russian prose (the
fortunes-ru sayings that engine/guess/train_model.py leaves out), each encoded
by iconv as KOI8-R, KOI8-U, CP866, ISO-8859-5, Mac Cyrillic and Windows-1251.
A guess is right when the top candidate's result is byte for byte the
Windows-1251 piece; a detector is right when decoding the sample (iconv) from
the encoding it names gives that piece.

Also measured: --auto at 200 bytes (a refusal counts as wrong), its refusals
of Latin prose and random bytes, chains (--depth 2) on pieces run once
through a wrong ready-made table, and the time of --guess on 1 MiB.
--quick runs a handful of samples: a check that the script works, not a figure.
"""
import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "engine" / "guess"))
import corpus  # noqa: E402

LENGTHS = [8, 16, 40, 200]
ENCODINGS = [("KOI8-R", "koi8-r"), ("KOI8-U", "koi8-u"), ("CP866", "cp866"),
             ("ISO-8859-5", "iso-8859-5"), ("MACCYRILLIC", "mac-cyrillic"), ("CP1251", "cp1251")]
# Python's names of the same sets: only to pick pieces quickly; iconv encodes them.
CODECS = ["koi8_r", "koi8_u", "cp866", "iso8859_5", "mac_cyrillic", "cp1251"]
TABLES_DIR = ROOT / "examples" / "tables"
LATIN_PROSE = "/usr/share/common-licenses/GPL-3"


def iconv(data, source, target):
    run = subprocess.run(["iconv", "-f", source, "-t", target], input=data, capture_output=True)
    return run.stdout if run.returncode == 0 else None


def pieces(rng, text, length, count):
    """Pieces of `length` characters that every one of the encodings can hold."""
    found = []
    while len(found) < count:
        at = rng.randrange(len(text) - length)
        piece = text[at:at + length]
        try:
            for codec in CODECS:
                piece.encode(codec)
        except UnicodeEncodeError:
            continue
        found.append(piece)
    return found


class Runner:
    def __init__(self, tool, folder):
        self.tool = tool
        self.folder = Path(folder)
        self.count = 0

    def file(self, data):
        self.count += 1
        path = self.folder / f"s{self.count}"
        path.write_bytes(data)
        return path

    def guess(self, data, *options):
        # Name, score, preview as the result's bytes, then the names with the same result.
        run = subprocess.run([self.tool, "--guess", "--raw", *options, str(self.file(data))],
                             capture_output=True, check=True)
        return [line.split(b"\t") for line in run.stdout.split(b"\n") if line]

    def auto(self, data):
        out = self.folder / "auto-out"
        if out.exists():
            out.unlink()
        run = subprocess.run([self.tool, "--auto", "-o", str(out), str(self.file(data))],
                             capture_output=True)
        return run.returncode, (out.read_bytes() if out.exists() else None)

    def detector_right(self, command, data, expected):
        path = self.file(data)
        run = subprocess.run(command + [str(path)], capture_output=True, text=True)
        name = run.stdout.strip().split(":")[-1].strip() if run.returncode == 0 else ""
        if not name or name.lower() in ("unknown", "binary", "???"):
            return False
        return iconv(data, name, "CP1251") == expected


def percent(right, total):
    return f"{100.0 * right / total:.1f}" if total else "-"


def accuracy(runner, samples_by_length):
    print("## Top candidate right, % (ours / uchardet / enca)\n")
    print("| length | encoding | samples | sorvel-recode --guess | uchardet | enca |")
    print("|---|---|---|---|---|---|")
    for length, samples in samples_by_length.items():
        totals = [0, 0, 0, 0]
        for charset, label in ENCODINGS:
            counts = [0, 0, 0]
            for piece in samples:
                expected = piece.encode("cp1251")
                data = iconv(piece.encode(), "UTF-8", charset)
                top = runner.guess(data)[0]
                counts[0] += top[2] == expected
                counts[1] += runner.detector_right(["uchardet"], data, expected)
                counts[2] += runner.detector_right(["enca", "-L", "russian", "-i"], data, expected)
            n = len(samples)
            print(f"| {length} | {label} | {n} | " + " | ".join(percent(c, n) for c in counts) + " |")
            totals = [t + c for t, c in zip(totals, counts + [n])]
        print(f"| **{length}** | **all** | {totals[3]} | " +
              " | ".join(f"**{percent(c, totals[3])}**" for c in totals[:3]) + " |")
    print()


def auto(runner, samples, latin, noise):
    right = total = 0
    for piece in samples:
        expected = piece.encode("cp1251")
        for charset, _ in ENCODINGS:
            status, out = runner.auto(iconv(piece.encode(), "UTF-8", charset))
            right += status == 0 and out == expected
            total += 1
    refused = {}
    for what, inputs in (("Latin prose", latin), ("random bytes", noise)):
        refused[what] = sum(runner.auto(data) == (1, None) for data in inputs), len(inputs)
    print("## --auto at 200 bytes\n")
    print(f"- Cyrillic samples converted right: {right}/{total} ({percent(right, total)} %)")
    for what, (r, n) in refused.items():
        print(f"- {what}, 200 bytes: refused {r}/{n} ({percent(r, n)} %)")
    print()


def chains(runner, rng, samples):
    """Each piece in each encoding, run once through a ready-made table that
    does not make it Windows-1251, then --guess --depth 2."""
    # The tables into UTF-8 are no candidates of the guess.
    tables = sorted(p.stem for p in TABLES_DIR.glob("*.txt") if not p.stem.endswith("_to_utf-8"))
    restored = restorable = total = 0
    for piece in samples:
        expected = piece.encode("cp1251")
        for charset, _ in ENCODINGS:
            data = iconv(piece.encode(), "UTF-8", charset)
            wrong = []
            for table in tables:
                run = subprocess.run([runner.tool, "-t", table], input=data, capture_output=True,
                                     check=True)
                if run.stdout != expected:
                    wrong.append(run.stdout)
            garbled = rng.choice(wrong)
            ranked = runner.guess(garbled, "--depth", "2")
            total += 1
            if any(line[2] == expected for line in ranked):
                restorable += 1
                restored += ranked[0][2] == expected
    print("## Chains at 200 bytes (--depth 2)\n")
    print(f"- samples (piece x encoding, one random wrong table each): {total}")
    print(f"- some chain of the ready-made tables gives the text back: {restorable} "
          f"({percent(restorable, total)} %)")
    print(f"- of those, top candidate right: {restored} ({percent(restored, restorable)} %)")
    print(f"- of all: {percent(restored, total)} %\n")


def speed(runner, text, runs):
    text = "".join(ch for ch in text if ch.encode("koi8_r", errors="ignore"))
    data = iconv(text.encode(), "UTF-8", "KOI8-R")
    mib = (data * (2 ** 20 // len(data) + 1))[:2 ** 20]
    path = runner.file(mib)
    print("## Speed on 1 MiB of KOI8-R text (median of %d runs, wall clock)\n" % runs)
    commands = {
        "--guess": [runner.tool, "--guess", str(path)],
        "--guess --depth 2": [runner.tool, "--guess", "--depth", "2", str(path)],
        "-t koi8-r_to_cp1251 (conversion, for scale)": [runner.tool, "-t", "koi8-r_to_cp1251",
                                                        str(path)],
    }
    times = {name: [] for name in commands}
    for _ in range(runs):  # interleaved, so load on the machine falls on all alike
        for name, command in commands.items():
            start = time.perf_counter()
            subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
            times[name].append(time.perf_counter() - start)
    for name, values in times.items():
        print(f"- {name}: {statistics.median(values) * 1000:.1f} ms")
    print()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("tool")
    parser.add_argument("--pieces", type=int, default=240, help="pieces per length")
    parser.add_argument("--seed", type=int, default=2026)
    parser.add_argument("--quick", action="store_true", help="a few samples: a check of the script")
    args = parser.parse_args()
    count = 3 if args.quick else args.pieces
    rng = random.Random(args.seed)

    held_out = " ".join(text for text, held in corpus.russian_sayings() if held)
    samples = {n: pieces(rng, held_out, n, count) for n in LENGTHS}
    latin_text = " ".join(Path(LATIN_PROSE).read_text().split())
    latin = []
    for _ in range(count):
        at = rng.randrange(len(latin_text) - 200)
        latin.append(latin_text[at:at + 200].encode())
    noise = [bytes(rng.randrange(256) for _ in range(200)) for _ in range(count)]

    with tempfile.TemporaryDirectory() as folder:
        runner = Runner(args.tool, folder)
        print(f"Samples: {count} pieces per length, seed {args.seed}; "
              f"held-out prose: {len(held_out)} characters.\n")
        accuracy(runner, samples)
        auto(runner, samples[200], latin, noise)
        chains(runner, rng, samples[200])
        speed(runner, held_out, 3 if args.quick else 11)
    return 0


if __name__ == "__main__":
    sys.exit(main())

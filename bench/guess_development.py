#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How often the top candidate of `sorvel-recode --guess` is right on the
development part of the Russian and Ukrainian training texts
(engine/guess/corpus.py) and on Russian and Ukrainian documentation, which
is never trained on (bench/guess_samples.py): the figures to choose the model's
and the scoring's settings by, so that the held-out corpora of
bench/guess_accuracy.py stay unseen; then text converted once with a wrong
table, which a `cp1251_to_*` table undoes. The tool must embed a model trained
without the development part:

  engine/guess/train_model.py --development /tmp/development.model
  cmake -S . -B build-development -DSORVEL_MODEL=/tmp/development.model
  cmake --build build-development --target sorvel-recode

Usage: guess_development.py SORVEL_RECODE [--pieces N] [--seed S] [--lengths 8,16]
"""
import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import guess_accuracy  # noqa: E402
import guess_samples as gs  # noqa: E402
from guess_tool import Tool  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("tool")
    parser.add_argument("--pieces", type=int, default=2000, help="pieces per length")
    parser.add_argument("--seed", type=int, default=11)
    parser.add_argument("--lengths", default="8,16", help="lengths, comma-separated")
    args = parser.parse_args()
    guess_accuracy.LENGTHS = [int(n) for n in args.lengths.split(",")]
    corpora = {
        "ru development": ("ru", " ".join(gs._clean(t) for t, kept
                                          in gs.corpus.russian_development() if kept)),
        "ru documentation": ("ru", " ".join(gs.documentation_texts())),
        "uk development": ("uk", " ".join(gs._clean(t) for t, kept
                                          in gs.corpus.ukrainian_development() if kept)),
        "uk documentation": ("uk", " ".join(gs.documentation_texts(gs.UKRAINIAN_DOCUMENTATION))),
    }
    tool = Tool(args.tool)
    rng = gs.random_generator(args.seed)
    guess_accuracy.accuracy(tool, {}, corpora, rng, args.pieces)
    repairs(tool, corpora, rng, args.pieces)
    return 0


def repairs(tool, corpora, rng, count):
    """Windows-1251 text once converted with a table into Windows-1251 that
    does not fit it: a `cp1251_to_*` table undoes that. What a cost on those
    tables loses."""
    print("## Converted once with a wrong table (cp1251_to_* undoes it)\n")
    print("| corpus | length | samples | top right % | --auto right % | refused % | wrong % |")
    print("|---|---|---|---|---|---|---|")
    wrong_tables = sorted(t for t in tool.tables.maps if t.endswith("_to_cp1251"))
    for corpus, (language, text) in corpora.items():
        for length in guess_accuracy.LENGTHS:
            data, expected = [], []
            for k, piece in enumerate(guess_accuracy.corpus_samples(rng, language, text, length,
                                                                    max(1, count // 4))):
                original = guess_accuracy.encode(piece, "CP1251")
                data.append(tool.tables.apply(wrong_tables[k % len(wrong_tables)], original))
                expected.append(original)
            tops = tool.top_results(data)
            right, refused, wrong = guess_accuracy.auto_counts(tool.auto(data), expected)
            n = len(data)
            print(f"| {corpus} | {length} | {n} | "
                  f"{guess_accuracy.percent(sum(t == e for t, e in zip(tops, expected)), n)} | "
                  f"{guess_accuracy.percent(right, n)} | {guess_accuracy.percent(refused, n)} | "
                  f"{guess_accuracy.percent(wrong, n)} |")
    print()


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How often the top candidate of `sorvel-recode --guess` is right on the
development part of the Russian and Ukrainian training texts
(engine/guess/corpus.py) and on Debian's Russian documentation, which is
never trained on (bench/guess_samples.py): the figures to choose the model's
and the scoring's settings by, so that the held-out corpora of
bench/guess_accuracy.py stay unseen. The tool must embed a model trained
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
    }
    guess_accuracy.accuracy(Tool(args.tool), {}, corpora, gs.random_generator(args.seed),
                            args.pieces)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""`sorvel-recode --auto` on Cyrillic words among Latin text (file names, C
code, CSV, mail headers, Latin lines) and on languages outside the model,
alone: the same samples as those sections of bench/guess_accuracy.py (its
random draws before them are replayed without running the tool), in a
minute instead of the whole bench's quarter of an hour. With --development
the words come from the development part of the Russian training texts and
from the Ukrainian ones instead, to choose settings on; the tool should then
embed a model trained without that part (see bench/guess_development.py).

Usage: guess_mixed.py SORVEL_RECODE [--pieces N] [--seed S] [--development]
                      [--outside] [--show KIND]
"""
import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import guess_accuracy as ga  # noqa: E402
import guess_files  # noqa: E402
import guess_samples as gs  # noqa: E402
from guess_tool import Tool  # noqa: E402


class Unrun:
    """Stands for the tool where a section's draws are only replayed."""

    class _Path:
        def unlink(self):
            pass

    tables = None

    def file(self, data):
        return self._Path()

    def files(self, samples):
        return [None] * len(samples)

    def remove(self, paths):
        pass

    def top_results(self, samples, *options):
        return [None] * len(samples)

    def auto(self, samples, *options, paths=None):
        return [(1, None, "")] * len(paths if paths is not None else samples)


def replay_before_mixed(corpora, rng, count):
    """Draws what guess_accuracy.py draws before its mixed section."""
    unrun = Unrun()
    quiet = sys.stdout
    sys.stdout = open("/dev/null", "w")
    try:
        ga.accuracy(unrun, {}, corpora, rng, count)
        ga.all_caps(unrun, corpora, rng, count)
        ga.auto_pieces(unrun, corpora, rng, count)
        guess_files.whole_files(unrun, corpora, rng)
    finally:
        sys.stdout.close()
        sys.stdout = quiet


def development_corpora():
    russian = " ".join(gs._clean(t) for t, kept in gs.corpus.russian_development() if kept)
    ukrainian = " ".join(gs._clean(t) for t in gs.corpus.ukrainian_messages())
    return {"ru development": ("ru", russian), "uk messages (trained on)": ("uk", ukrainian)}


def mixed(tool, corpora, rng, count, show):
    print("| kind | samples | right % | refused % | wrong % |")
    print("|---|---|---|---|---|")
    misses = []
    for kind, samples in gs.mixed_samples_by_kind(rng, corpora, count).items():
        results = tool.auto([d for d, _, _ in samples])
        right = refused = 0
        for (status, out, err), (_, text, charset) in zip(results, samples):
            if status == 0 and out == text.encode("cp1251"):
                right += 1
                continue
            refused += status == 1 and out is None
            if kind == show or (status == 0 and show is not None):
                what = "refused" if status == 1 else "WRONG " + out.decode("cp1251", "replace")
                misses.append(f"{kind}\t{charset}\t{text!r}\t{what}\t{err.strip()}")
        n = len(samples)
        wrong = n - right - refused
        print(f"| {kind} | {n} | {ga.percent(right, n)} | {ga.percent(refused, n)} | "
              f"{ga.percent(wrong, n)} |")
    print()
    for line in misses:
        print(line)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("tool")
    parser.add_argument("--pieces", type=int, default=240, help="as guess_accuracy.py's")
    parser.add_argument("--seed", type=int, default=2026)
    parser.add_argument("--development", action="store_true")
    parser.add_argument("--outside", action="store_true", help="also languages outside the model")
    parser.add_argument("--show", metavar="KIND", help="list that kind's misses (and all wrong)")
    args = parser.parse_args()
    rng = gs.random_generator(args.seed)
    tool = Tool(args.tool)
    if args.development:
        corpora = development_corpora()
    else:
        corpora = gs.held_out_corpora()
        replay_before_mixed(corpora, rng, args.pieces)
    print(f"## --auto on Cyrillic words among Latin text ({', '.join(corpora)}, "
          f"seed {args.seed})\n")
    mixed(tool, corpora, rng, max(1, args.pieces // 4), args.show)
    if args.outside:
        ga.outside(tool, rng, args.pieces)
    return 0


if __name__ == "__main__":
    sys.exit(main())

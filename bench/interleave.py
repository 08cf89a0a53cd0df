#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Times shell commands in interleaved rounds (each round runs every command
once, in a rotating order) and prints each measured command's ratio to each
of the others per round: median and min-max. Ratios of neighbouring runs stand
up to a shared machine's drift where absolute times do not.

Usage: interleave.py [--rounds N] [--warmup N] [--title T] [--goal NAME::RATIO]...
                     [--prepare COMMAND] [--measured N] [--summary FILE]
                     NAME::COMMAND...
The last N commands (--measured, default 1) are the measured ones, each
against every command before them. A command runs in bash (it may hold pipes
and redirections); the time taken is that of the command inside the shell, read
from bash's EPOCHREALTIME on either side of it, so the shell's own start is not
in it. --prepare runs untimed before every timed run (say, `sync`, so that no
run pays for the dirty pages of the one before). --summary appends one line a
ratio: title, measured, reference, median, min, max, separated by tabs."""
import argparse
import os
import statistics
import subprocess
import sys


def run(command):
    """The seconds `command` took inside bash, without the shell's start."""
    read, write = os.pipe()
    script = (f"set -o pipefail; __start=$EPOCHREALTIME\n{{ {command}\n}}\n__status=$?\n"
              f"__end=$EPOCHREALTIME; echo \"$__start $__end\" >&{write}; exit $__status")
    try:
        subprocess.run(["bash", "-c", script], check=True, pass_fds=(write,))
    finally:
        os.close(write)
    with os.fdopen(read) as times:
        # The decimal mark is the locale's.
        start, end = (float(t.replace(",", ".")) for t in times.read().split())
    return end - start


def prepare(command):
    subprocess.run(["bash", "-c", command], check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--warmup", type=int, default=2)
    parser.add_argument("--title", default="")
    parser.add_argument("--goal", action="append", default=[])
    parser.add_argument("--prepare", default="")
    parser.add_argument("--measured", type=int, default=1)
    parser.add_argument("--summary", default="")
    parser.add_argument("commands", nargs="+")
    args = parser.parse_args()
    names, commands = zip(*(c.split("::", 1) for c in args.commands))
    goals = {name: float(ratio) for name, ratio in (g.split("::", 1) for g in args.goal)}
    measured = names[len(names) - args.measured:]
    for _ in range(args.warmup):
        for command in commands:
            run(command)
    times = {name: [] for name in names}
    for r in range(args.rounds):
        order = list(range(len(names)))
        order = order[r % len(order):] + order[:r % len(order)]
        for i in order:
            if args.prepare:
                prepare(args.prepare)
            times[names[i]].append(run(commands[i]))
    print(f"\n{args.title} ({args.rounds} interleaved rounds)")
    for name in names:
        t = times[name]
        print(f"  {name:28s} median {statistics.median(t) * 1000:8.1f} ms"
              f"  [{min(t) * 1000:8.1f} - {max(t) * 1000:8.1f}]")
    summary = open(args.summary, "a") if args.summary else None
    for name in measured:
        for reference in names[:len(names) - args.measured]:
            ratios = [a / b for a, b in zip(times[name], times[reference])]
            median = statistics.median(ratios)
            line = (f"  {name} / {reference}:".ljust(52) +
                    f"{median:5.2f}  [{min(ratios):5.2f} - {max(ratios):5.2f}]")
            if reference in goals:
                met = median <= goals[reference]
                line += f"   goal <= {goals[reference]:.2f}: {'met' if met else 'NOT met'}"
            print(line)
            if summary:
                summary.write(f"{args.title}\t{name}\t{reference}\t{median:.3f}\t"
                              f"{min(ratios):.3f}\t{max(ratios):.3f}\n")
    if summary:
        summary.close()
    sys.stdout.flush()


if __name__ == "__main__":
    main()

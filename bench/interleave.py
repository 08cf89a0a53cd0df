#!/usr/bin/env python3
"""Times shell commands in interleaved rounds (each round runs every command
once, in a rotating order) and prints, for the last command, its ratio to each
of the others per round: median and min-max. Ratios of neighbouring runs stand
up to a shared machine's drift where absolute times do not.

Usage: interleave.py [--rounds N] [--warmup N] [--title T] [--goal NAME::RATIO]...
                     [--prepare COMMAND] NAME::COMMAND... (the last NAME is the one measured)
--prepare runs untimed before every timed run (say, `sync`, so that no run
pays for the dirty pages of the one before)."""
import argparse
import statistics
import subprocess
import sys
import time


def run(command):
    start = time.perf_counter()
    subprocess.run(["bash", "-c", "set -o pipefail; " + command], check=True)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--warmup", type=int, default=2)
    parser.add_argument("--title", default="")
    parser.add_argument("--goal", action="append", default=[])
    parser.add_argument("--prepare", default="")
    parser.add_argument("commands", nargs="+")
    args = parser.parse_args()
    names, commands = zip(*(c.split("::", 1) for c in args.commands))
    goals = {name: float(ratio) for name, ratio in (g.split("::", 1) for g in args.goal)}
    for _ in range(args.warmup):
        for command in commands:
            run(command)
    times = {name: [] for name in names}
    for r in range(args.rounds):
        order = list(range(len(names)))
        order = order[r % len(order):] + order[:r % len(order)]
        for i in order:
            if args.prepare:
                run(args.prepare)
            times[names[i]].append(run(commands[i]))
    print(f"\n{args.title} ({args.rounds} interleaved rounds)")
    for name in names:
        t = times[name]
        print(f"  {name:28s} median {statistics.median(t) * 1000:8.1f} ms"
              f"  [{min(t) * 1000:8.1f} - {max(t) * 1000:8.1f}]")
    measured = names[-1]
    for reference in names[:-1]:
        ratios = [a / b for a, b in zip(times[measured], times[reference])]
        line = (f"  {measured} / {reference}:".ljust(48) +
                f"{statistics.median(ratios):5.2f}  [{min(ratios):5.2f} - {max(ratios):5.2f}]")
        if reference in goals:
            met = statistics.median(ratios) <= goals[reference]
            line += f"   goal <= {goals[reference]:.2f}: {'met' if met else 'NOT met'}"
        print(line)
    sys.stdout.flush()


if __name__ == "__main__":
    main()

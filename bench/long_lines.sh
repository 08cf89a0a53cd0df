#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The editor on long lines and large texts, in the real main window (offscreen):
# runs build/bin/editor_open_bench interleaved and prints the medians and the
# ratios its goals are stated in.
# Usage: bench/long_lines.sh [REPETITIONS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench=$root/build/bin/editor_open_bench
[ -x "$bench" ] || cmake --build "$root/build" --target editor_open_bench
out=$(mktemp "${TMPDIR:-/tmp}/sorvel-long-lines-XXXXXX.json")
trap 'rm -f "$out"' EXIT
"$bench" --benchmark_repetitions="${1:-5}" --benchmark_enable_random_interleaving=true \
  --benchmark_out="$out" --benchmark_out_format=json >/dev/null 2>&1
python3 - "$out" <<'PY'
import json, statistics, sys
runs, cpu = {}, {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") == "iteration":
        name = b["run_name"].split("/iterations")[0]
        runs.setdefault(name, []).append(b["real_time"])
        cpu.setdefault(name, []).append(b["cpu_time"])
med = {name: statistics.median(times) for name, times in runs.items()}
cpu_med = {name: statistics.median(times) for name, times in cpu.items()}
for name in sorted(med):
    print(f"{name:48} {med[name]:9.1f} ms  (median of {len(runs[name])})")
MiB = 1 << 20
def m(kind, size, line): return med[f"BM_{kind}/bytes:{size}/line:{line}"]
print()
for size in (MiB, 16 * MiB):
    r = m("Open", size, 0) / m("Open", size, 80)
    print(f"open, one line / 80-byte lines, {size // MiB:2} MiB: {r:5.2f}  (goal <= 1.5)")
print(f"open, 16 MiB of 80-byte lines:           {m('Open', 16 * MiB, 80) / 1000:5.2f} s (goal <= 1.0)")
r = m("Run", 16 * MiB, 80) / m("Open", 16 * MiB, 80)
print(f"run / open, 16 MiB of 80-byte lines:     {r:5.2f}  (goal <= 1.5)")
key = lambda kind: f"BM_{kind}/bytes:{16 * MiB}/line:80"
r = cpu_med[key("Run")] / cpu_med[key("Open")]
print(f"  the same in processor time:            {r:5.2f}")
r = m("RunWithoutDiskWait", 16 * MiB, 80) / m("Open", 16 * MiB, 80)
print(f"  the same with fsync answered at once:  {r:5.2f}  (the rest is the wait for the disk)")
worst = max(v for k, v in med.items() if k.startswith("BM_Answer"))
print(f"slowest answer after an open or a run:   {worst / 1000:5.3f} s (goal <= 0.2)")
PY

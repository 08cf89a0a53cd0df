#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the real sorvel under Xvfb, from the start of the process to its
# main window shown, with a table of 65536 entries beside the example table:
# interleaved runs, medians, and their ratio.
# Usage: bench/window_startup.sh [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sorvel=$root/build/bin/sorvel
rounds=${1:-15}
[ -x "$sorvel" ] || cmake --build "$root/build" --target sorvel
# The end-to-end tests' helpers: a private X server and folder, gone at the end.
source "$root/tests/e2e/lib.sh" "$sorvel"
work=$WORK

mkdir "$work/example" "$work/large"
cp "$root/examples/tab.txt" "$work/example/"
python3 - "$work/large/tab.txt" <<'PY'
import random, sys
random.seed(1)
usable = [b for b in range(1, 256) if b not in (10, 13, 26)]
entries = b"".join(bytes([random.choice(usable), random.choice(usable)]) + b"\r\n" for _ in range(65536))
open(sys.argv[1], "wb").write(b"65536\r\n" + entries)
PY

start_display

# Milliseconds from the start of sorvel in folder $1 to its main window shown.
startup() {
  local start end pid
  start=$(date +%s%N)
  (cd "$1" && exec "$sorvel") >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name '^Sorvel2\.2$' >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || fail "sorvel ended before its main window showed"
    sleep 0.005
  done
  end=$(date +%s%N)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo $(( (end - start) / 1000000 ))
}

startup "$work/example" >/dev/null  # the first start fills the caches
: > "$work/times"
for _ in $(seq "$rounds"); do
  echo "example $(startup "$work/example")" >> "$work/times"
  echo "large $(startup "$work/large")" >> "$work/times"
done
python3 - "$work/times" <<'PY'
import statistics, sys
times = {}
for line in open(sys.argv[1]):
    kind, ms = line.split()
    times.setdefault(kind, []).append(int(ms))
example, large = statistics.median(times["example"]), statistics.median(times["large"])
print(f"start-up to the main window shown, median of {len(times['large'])} interleaved runs:")
print(f"  examples/tab.txt:        {example:6.0f} ms")
print(f"  table of 65536 entries:  {large:6.0f} ms")
print(f"  ratio: {large / example:.2f} (goal <= 1.2)")
PY

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Guards the cost of flushing an in-place conversion to the disk: sorvel-recode
# -o FILE FILE (fsync of the new file and of its folder) beside the same
# conversion into another existing file (no fsync): the ratio of interleaved
# runs, median and min-max.
# Usage: bench/in_place_fsync.sh path/to/sorvel-recode [MiB] [rounds]
set -eu
recode=$(realpath "$1")
bench=$(cd "$(dirname "$0")" && pwd)
mib=${2:-256}
rounds=${3:-11}
work=$(mktemp -d "${BENCH_DIR:-$PWD}/fsync-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '2\r\nab\r\nba\r\n' > T
# Random bytes without byte 26, which would end the input.
head -c $((mib * 3 / 2 << 20)) /dev/urandom | tr -d '\032' | head -c $((mib << 20)) > f
cp f g
python3 "$bench/interleave.py" --rounds "$rounds" --prepare sync \
  --title "$mib MiB, -o FILE FILE (fsync) beside -o OTHER FILE (no fsync)" \
  "into another file::'$recode' -t T -o g f" "over its input::'$recode' -t T -o f f"

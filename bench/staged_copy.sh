#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Guards the cost of the named, synced copy that stands for a file while it is
# rewritten in place: the same in-place conversion (OUTPUT has a second hard
# link) by two builds of sorvel-recode, the ratio of interleaved runs, median
# and min-max. With one build, it is set beside a conversion into a new file.
# Usage: bench/staged_copy.sh path/to/baseline/sorvel-recode path/to/sorvel-recode [MiB] [rounds]
set -eu
baseline=$(realpath "$1")
recode=$(realpath "$2")
bench=$(cd "$(dirname "$0")" && pwd)
mib=${3:-256}
rounds=${4:-11}
work=$(mktemp -d "${BENCH_DIR:-$PWD}/staged-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '2\r\nab\r\nba\r\n' > T
# Random bytes without byte 26, which would end the input.
head -c $((mib * 3 / 2 << 20)) /dev/urandom | tr -d '\032' | head -c $((mib << 20)) > in
cp in out
ln out out-link
python3 "$bench/interleave.py" --rounds "$rounds" --prepare sync \
  --title "$mib MiB written in place (a hard-linked OUTPUT)" \
  "baseline::'$baseline' -t T -o out in" "this build::'$recode' -t T -o out in"

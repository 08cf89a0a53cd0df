#!/usr/bin/env bash
# Guards the cost of flushing an in-place conversion to the disk: sorvel-recode
# -o FILE FILE (fsync of the new file and of its folder) beside the same
# conversion into another existing file (no fsync), in interleaved runs.
# Usage: bench/in_place_fsync.sh path/to/sorvel-recode [MiB] [rounds]
set -eu
recode=$(realpath "$1")
mib=${2:-256}
rounds=${3:-11}
work=$(mktemp -d "${BENCH_DIR:-$PWD}/fsync-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '2\r\nab\r\nba\r\n' > T
# Random bytes without byte 26, which would end the input.
head -c $((mib * 3 / 2 << 20)) /dev/urandom | tr -d '\032' | head -c $((mib << 20)) > f
cp f g
for _ in $(seq "$rounds"); do
  s=$(date +%s%N); "$recode" -t T -o f f; e=$(date +%s%N); echo $(((e - s) / 1000000)) >> in-place
  s=$(date +%s%N); "$recode" -t T -o g f; e=$(date +%s%N); echo $(((e - s) / 1000000)) >> other
done
for k in in-place other; do
  sort -n "$k" | awk -v k="$k" '{v[NR] = $1}
    END {printf "%-9s median %d ms over %d runs (min %d, max %d)\n", k, v[int((NR + 1) / 2)], NR, v[1], v[NR]}'
done

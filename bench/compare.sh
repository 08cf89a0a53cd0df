#!/usr/bin/env bash
# sorvel-recode beside cat, GNU tr (the same 1:1 mapping) and iconv (KOI8-R to
# Windows-1251) on a 256 MiB KOI8-R text in the page cache, to a file and to
# /dev/null. Needs hyperfine; builds sorvel-recode if it is missing.
# Usage: bench/compare.sh [SIZE_MIB]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size_mib=${1:-256}
recode=$root/build/bin/sorvel-recode
table=$root/examples/tables/koi8-r_to_cp1251.txt
[ -x "$recode" ] || cmake --build "$root/build" --target sorvel-recode
command -v hyperfine >/dev/null || { echo "hyperfine is needed (apt-get install hyperfine)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/sorvel-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT
input=$work/in.koi8
while [ ! -s "$input" ] || [ "$(stat -c %s "$input")" -lt $((size_mib << 20)) ]; do
  cat "$root/examples/sample-koi8r.txt" >> "$work/seed"
  [ "$(stat -c %s "$work/seed")" -lt 65536 ] && continue
  for _ in $(seq $(( (size_mib << 20) / $(stat -c %s "$work/seed") + 1 ))); do cat "$work/seed"; done > "$input"
done
truncate -s $((size_mib << 20)) "$input"
cat "$input" > /dev/null  # into the page cache

# tr's two sets from the table's pairs, as octal escapes.
read -r from to < <(python3 - "$table" <<'PY'
import sys
lines = open(sys.argv[1], 'rb').read().split(b'\r\n')
count = int(lines[0].split()[0])
pairs = [(l[0], l[1]) for l in lines[1:1 + count]]
print(''.join('\\%03o' % s for s, _ in pairs), ''.join('\\%03o' % t for _, t in pairs))
PY
)

# The outputs agree before anything is timed.
"$recode" -t "$table" -o "$work/a" "$input"
tr "$from" "$to" < "$input" > "$work/b"
iconv -f KOI8-R -t WINDOWS-1251 "$input" > "$work/c"
cmp "$work/a" "$work/b" && cmp "$work/a" "$work/c" && echo "outputs of sorvel-recode, tr and iconv agree"

run() {  # name, then one command per tool
  local name=$1 json=$work/result.json
  shift
  hyperfine --warmup 3 --runs 20 --style basic --export-json "$json" "$@" >/dev/null
  python3 - "$name" "$json" <<'PY'
import json, sys
results = json.load(open(sys.argv[2]))["results"]
cat = next(r for r in results if r["command"].startswith("cat"))
print(f"\n{sys.argv[1]}")
for r in results:
    tool = r['command'].split()[0].rsplit('/', 1)[-1]
    print(f"  {tool:14s} mean {r['mean']*1000:7.1f} ms ± {r['stddev']*1000:5.1f} ({r['mean']/cat['mean']:5.2f} x cat)"
          f"  median {r['median']*1000:7.1f} ms ({r['median']/cat['median']:5.2f} x cat)")
PY
}

run "to a file (${size_mib} MiB)" \
  "cat $input > $work/out" \
  "$recode -t $table -o $work/out $input" \
  "tr '$from' '$to' < $input > $work/out" \
  "iconv -f KOI8-R -t WINDOWS-1251 $input > $work/out"
run "to /dev/null (${size_mib} MiB)" \
  "cat $input > /dev/null" \
  "$recode -t $table -o /dev/null $input" \
  "tr '$from' '$to' < $input > /dev/null" \
  "iconv -f KOI8-R -t WINDOWS-1251 $input > /dev/null"

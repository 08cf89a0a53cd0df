#!/usr/bin/env bash
# sorvel-recode beside a plain copy, on KOI8-R text in the page cache: cat, and
# dd bs=1M (which reads and writes in blocks as sorvel-recode does), from a file
# to /dev/null, to a file and from pipe to pipe; then tables that expand bytes
# against the 1:1 run, the cost of expanding from 0 to 50 % of the bytes, and
# the memory peak. Every time is a ratio of runs made side by side in
# interleaved rounds (bench/interleave.py): median and min-max.
# Usage: bench/compare.sh [SIZE_MIB...]   (default: 256 2048)
# ROUNDS=N sets the rounds (default 15, 7 above 256 MiB); CURVE=0 skips the
# curve; TOOLS=1 adds GNU tr and iconv; RECODE=PATH times another build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sizes=("${@:-256}")
[ $# -eq 0 ] && sizes=(256 2048)
recode=${RECODE:-$root/build/bin/sorvel-recode}
table=$root/examples/tables/koi8-r_to_cp1251.txt
interleave=$root/bench/interleave.py
[ -x "$recode" ] || cmake --build "$root/build" --target sorvel-recode

work=$(mktemp -d "${TMPDIR:-/tmp}/sorvel-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The text is the sample repeated; a variant has every 12th line in capitals.
# The expanding table is the 1:1 table with a second target for each capital
# letter. Shares are printed as measured.
make_inputs() {  # size in MiB, whether to make the curve's texts
  python3 - "$root/examples/sample-koi8r.txt" "$table" "$work" "$1" "$2" <<'PY'
import random, sys
sample, table, work, mib, curve = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5] != "0"
size = mib << 20
text = open(sample, "rb").read()
capital = lambda b: b >= 0xE0 or b == 0xB3
lower = lambda b: 0xC0 <= b < 0xE0 or b == 0xA3
up = lambda b: b + 0x20 if 0xC0 <= b < 0xE0 else 0xB3 if b == 0xA3 else b
down = lambda b: b - 0x20 if b >= 0xE0 else 0xA3 if b == 0xB3 else b

def write(name, chunk):
    chunk = (chunk * ((1 << 20) // len(chunk) + 1))[:1 << 20]
    with open(f"{work}/{name}", "wb") as f:
        for _ in range(mib):
            f.write(chunk)
    return sum(map(capital, chunk)) / len(chunk)

lines = (text * 4).split(b"\n")  # the sample has 3 lines: 12 lines, the last in capitals
twelve = b"\n".join(lines[:11] + [bytes(map(up, lines[11]))] + lines[12:])
shares = {"in": write("in.koi8", text), "caps12": write("caps12.koi8", twelve)}
if curve:
    lowered = bytes(map(down, text)) * 8192  # 1.3 MB: a random pattern that does not repeat soon
    letters = sum(map(lower, lowered)) / len(lowered)
    for percent in (0, 1, 2, 4, 8, 12, 16, 25, 35, 50):
        rng = random.Random(percent)
        p = percent / 100 / letters
        chunk = bytes(up(b) if lower(b) and rng.random() < p else b for b in lowered[: 1 << 20])
        shares[f"curve{percent}"] = write(f"curve{percent}.koi8", chunk)
with open(f"{work}/shares", "w") as f:
    for name, share in shares.items():
        f.write(f"{name} {share * 100:.2f}\n")

raw = open(table, "rb").read().split(b"\r\n")
count = int(raw[0].split()[0])
pairs = [(l[0], l[1]) for l in raw[1:1 + count]]
target = dict(pairs)
extra = [(b, target.get(b, b)) for b in range(256) if capital(b)]
with open(f"{work}/expanding.txt", "wb") as f:
    f.write(b"%d each capital gives its letter twice\r\n" % (count + len(extra)))
    for s, t in pairs + extra:
        f.write(bytes([s, t]) + b"\r\n")
PY
  cat "$work"/*.koi8 > /dev/null  # into the page cache
}

share() { awk -v n="$1" '$1 == n { print $2 }' "$work/shares"; }

for mib in "${sizes[@]}"; do
  rm -f "$work"/*.koi8
  make_inputs "$mib" "$([ "${CURVE:-1}" != 0 ] && [ "$mib" = "${sizes[0]}" ] && echo 1 || echo 0)"
  in=$work/in.koi8 out=$work/out
  rounds=${ROUNDS:-$([ "$mib" -le 256 ] && echo 15 || echo 7)}
  run() { "$interleave" --rounds "$rounds" "$@"; }

  # The outputs agree before anything is timed.
  "$recode" -t "$table" -o "$work/a" "$in"
  iconv -f KOI8-R -t WINDOWS-1251 "$in" > "$work/b"
  cmp "$work/a" "$work/b" && echo "${mib} MiB: output of sorvel-recode is iconv's"
  rm -f "$work/a" "$work/b"

  echo
  echo "=== ${mib} MiB, 1:1 table ($(basename "$table")), $(share in) % capitals"
  run --title "file -> /dev/null, ${mib} MiB" --goal cat::1.5 \
    "cat::cat $in > /dev/null" \
    "dd bs=1M::dd if=$in of=/dev/null bs=1M status=none" \
    "sorvel-recode::$recode -t $table -o /dev/null $in"
  # Each write starts after a sync: else a run pays for the writeback of the last.
  run --title "file -> file (existing, replaced), ${mib} MiB" --goal "dd bs=1M::1.1" --prepare sync \
    "cat::cat $in > $out" \
    "dd bs=1M::dd if=$in of=$out bs=1M status=none" \
    "sorvel-recode::$recode -t $table -o $out $in"
  run --title "file -> new file, ${mib} MiB" --goal "dd bs=1M::1.1" --prepare "sync; rm -f $out" \
    "cat::cat $in > $out" \
    "dd bs=1M::dd if=$in of=$out bs=1M status=none" \
    "sorvel-recode::$recode -t $table -o $out $in"
  run --title "pipe -> pipe (cat IN | X | cat), ${mib} MiB" --goal "cat | cat | cat::1.0" \
    "cat | cat | cat::cat $in | cat | cat > /dev/null" \
    "cat | dd bs=1M | cat::cat $in | dd bs=1M status=none | cat > /dev/null" \
    "sorvel-recode::cat $in | $recode -t $table | cat > /dev/null"
  if [ "${TOOLS:-0}" = 1 ]; then
    read -r from to < <(python3 - "$table" <<'PY'
import sys
lines = open(sys.argv[1], 'rb').read().split(b'\r\n')
pairs = [(l[0], l[1]) for l in lines[1:1 + int(lines[0].split()[0])]]
print(''.join('\\%03o' % s for s, _ in pairs), ''.join('\\%03o' % t for _, t in pairs))
PY
)
    run --title "tr and iconv, file -> /dev/null, ${mib} MiB" \
      "tr::tr '$from' '$to' < $in > /dev/null" \
      "iconv::iconv -f KOI8-R -t WINDOWS-1251 $in > /dev/null" \
      "sorvel-recode::$recode -t $table -o /dev/null $in"
  fi

  echo
  echo "=== ${mib} MiB, expanding table (each capital gives two bytes), file -> /dev/null"
  run --title "$(share in) % expanding bytes, ${mib} MiB" --goal "1:1 run::1.3" \
    "cat::cat $in > /dev/null" \
    "1:1 run::$recode -t $table -o /dev/null $in" \
    "expanding::$recode -t $work/expanding.txt -o /dev/null $in"
  run --title "$(share caps12) % expanding bytes (every 12th line in capitals), ${mib} MiB" \
    --goal "1:1 run::1.6" \
    "cat::cat $work/caps12.koi8 > /dev/null" \
    "1:1 run::$recode -t $table -o /dev/null $work/caps12.koi8" \
    "expanding::$recode -t $work/expanding.txt -o /dev/null $work/caps12.koi8"
  run --title "$(share in) % expanding bytes, file -> file, ${mib} MiB" --prepare sync \
    "dd bs=1M::dd if=$in of=$out bs=1M status=none" \
    "1:1 run::$recode -t $table -o $out $in" \
    "expanding::$recode -t $work/expanding.txt -o $out $in"

  if [ "${CURVE:-1}" != 0 ] && [ "$mib" = "${sizes[0]}" ]; then
    echo
    echo "=== expanding cost against share, ${mib} MiB, file -> /dev/null (ratio to the 1:1 run of the same text)"
    for percent in 0 1 2 4 8 12 16 25 35 50; do
      text=$work/curve$percent.koi8
      "$interleave" --rounds 5 --warmup 1 --title "$(share "curve$percent") % expanding bytes" \
        "1:1 run::$recode -t $table -o /dev/null $text" \
        "expanding::$recode -t $work/expanding.txt -o /dev/null $text" | tail -1 |
        sed "s/^/  $(share "curve$percent") %: /"
    done
  fi

  echo
  echo "=== memory peak (maximum resident set), ${mib} MiB"
  for t in "$table" "$work/expanding.txt"; do
    for o in /dev/null "$out"; do
      kib=$(/usr/bin/time -f %M "$recode" -t "$t" -o "$o" "$in" 2>&1 >/dev/null | tail -1)
      printf '  %-22s -> %-10s %6.1f MiB\n' "$(basename "$t")" "$(basename "$o")" "$(echo "$kib / 1024" | bc -l)"
    done
  done
  rm -f "$out"
done

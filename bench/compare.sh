#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# sorvel-recode beside a plain copy, on KOI8-R Russian prose in the page cache,
# once for each kernel this processor runs (SORVEL_KERNEL): to /dev/null
# against cat, to a file and to a new file against dd bs=1M (which reads and
# writes in blocks as sorvel-recode does), pipe to pipe against cat | cat | cat,
# against tr and iconv; a table that gives two bytes for each capital letter
# on a text with 2.5 % capitals, and KOI8-R to UTF-8 through the ready-made
# table, both against cat of the input; the cost of expanding from 0 to 50 %
# of the bytes, against cat; the memory peak. Every time is a ratio of runs
# made side by side in interleaved rounds (bench/interleave.py), given as the
# median with the min-max beside it, and gathered in one table at the end.
# Usage: bench/compare.sh [SIZE_MIB...]   (default: 256 2048)
# ROUNDS=N sets the rounds (default 15, 7 above 256 MiB; writes to a file run
# twice as many, being the noisiest); KERNELS="avx2 avx512vbmi" picks kernels;
# CURVE=0 skips the curve; TOOLS=0 skips tr and iconv; RECODE=PATH times
# another build.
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
summary=$work/summary.tsv

# The kernels this processor runs, as the tool names them when refusing one.
if [ -z "${KERNELS:-}" ]; then
  refusal=$(SORVEL_KERNEL=- "$recode" --version 2>&1 || true)
  KERNELS=$(sed -n 's/.*this processor runs //p' <<< "$refusal" | tr -d ',')
  [ -n "$KERNELS" ] || { echo "cannot tell the kernels from: $refusal" >&2; exit 1; }
fi
read -r -a kernels <<< "$KERNELS"
echo "kernels: ${kernels[*]}"

# The ready-made KOI8-R to UTF-8 table where this tree has it, else one made
# the same way, from iconv.
utf8=$root/examples/tables/koi8-r_to_utf-8.txt
if [ ! -e "$utf8" ]; then
  utf8=$work/koi8-r_to_utf-8.txt
  python3 - "$utf8" <<'PY'
import sys
pairs = [(b, t) for b in range(0x80, 0x100) for t in bytes([b]).decode("koi8-r").encode()]
with open(sys.argv[1], "wb") as f:
    f.write(b"%d KOI8-R -> UTF-8, from Python's codec\r\n" % len(pairs))
    for s, t in pairs:
        f.write(bytes([s, t]) + b"\r\n")
PY
fi

# The text is Russian prose (fortunes-ru in KOI8-R, else the sample), 1 MiB of
# it repeated. The expanding table is the 1:1 table with a second target for
# each capital letter; the texts for it have their letters made small, then a
# share of them capitals again at random. Shares are printed as measured.
make_inputs() {  # size in MiB, whether to make the curve's texts
  python3 - "$root/examples/sample-koi8r.txt" "$table" "$work" "$1" "$2" <<'PY'
import glob, random, sys
sample, table, work, mib, curve = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5] != "0"
fortunes = sorted(glob.glob("/usr/share/games/fortunes/ru/*.u8"))
if fortunes:
    prose = "".join(open(f, encoding="utf-8", errors="ignore").read() for f in fortunes)
    # Only what both KOI8-R and Windows-1251 have, so that iconv can check the output.
    both = lambda c: c.encode("koi8-r", errors="ignore") and c.encode("cp1251", errors="ignore")
    text = "".join(c for c in prose if both(c)).encode("koi8-r")
else:
    text = open(sample, "rb").read()
text = text.replace(b"\x1a", b" ")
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

lowered = bytes(map(down, text))
lowered = (lowered * ((1 << 20) // len(lowered) + 1))[:1 << 20]
letters = sum(map(lower, lowered)) / len(lowered)

def with_capitals(percent):
    rng = random.Random(percent)
    p = percent / 100 / letters
    return bytes(up(b) if lower(b) and rng.random() < p else b for b in lowered)

shares = {"in": write("in.koi8", text), "caps2.5": write("caps2.5.koi8", with_capitals(2.5))}
if curve:
    for percent in (0, 1, 2, 4, 8, 12, 16, 25, 35, 50):
        shares[f"curve{percent}"] = write(f"curve{percent}.koi8", with_capitals(percent))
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

# NAME::COMMAND of the tool with these arguments, one for each kernel; with
# --pipe IN, the command is `cat IN | tool ARGS... | cat > /dev/null`.
tool_runs() {  # [--pipe IN] ARGS...
  local pipe="" k
  if [ "$1" = --pipe ]; then pipe=$2; shift 2; fi
  for k in "${kernels[@]}"; do
    if [ -n "$pipe" ]; then
      echo "sorvel-recode $k::cat $pipe | SORVEL_KERNEL=$k $recode $* | cat > /dev/null"
    else
      echo "sorvel-recode $k::SORVEL_KERNEL=$k $recode $*"
    fi
  done
}

for mib in "${sizes[@]}"; do
  rm -f "$work"/*.koi8
  curve=$([ "${CURVE:-1}" != 0 ] && [ "$mib" = "${sizes[0]}" ] && echo 1 || echo 0)
  make_inputs "$mib" "$curve"
  in=$work/in.koi8 caps=$work/caps2.5.koi8 out=$work/out
  rounds=${ROUNDS:-$([ "$mib" -le 256 ] && echo 15 || echo 7)}
  run() {  # ARGS... (the kernels' runs last)
    "$interleave" --rounds "$rounds" --measured "${#kernels[@]}" --summary "$summary" "$@"
  }
  runs() { mapfile -t measured < <(tool_runs "$@"); }

  # The outputs agree before anything is timed, for every kernel.
  iconv -f KOI8-R -t WINDOWS-1251 "$in" > "$work/b"
  iconv -f KOI8-R -t UTF-8 "$in" > "$work/u"
  for k in "${kernels[@]}"; do
    SORVEL_KERNEL=$k "$recode" -t "$table" -o "$work/a" "$in"
    cmp "$work/a" "$work/b"
    SORVEL_KERNEL=$k "$recode" -t "$utf8" -o "$work/a" "$in"
    cmp "$work/a" "$work/u"
  done
  echo "${mib} MiB: sorvel-recode gives iconv's output on every kernel, to cp1251 and to UTF-8"
  rm -f "$work/a" "$work/b" "$work/u"

  echo
  echo "=== ${mib} MiB, 1:1 table ($(basename "$table")), $(share in) % capitals"
  runs -t "$table" -o /dev/null "$in"
  run --title "file -> /dev/null, ${mib} MiB" --goal cat::1.1 \
    "cat::cat $in > /dev/null" \
    "dd bs=1M::dd if=$in of=/dev/null bs=1M status=none" "${measured[@]}"
  # Each write starts after a sync: else a run pays for the writeback of the last.
  runs -t "$table" -o "$out" "$in"
  run --rounds $((rounds * 2)) --title "file -> existing file, ${mib} MiB" --goal "dd bs=1M::1.1" \
    --prepare "sync" \
    "cat::cat $in > $out" \
    "dd bs=1M::dd if=$in of=$out bs=1M status=none" "${measured[@]}"
  run --rounds $((rounds * 2)) --title "file -> new file, ${mib} MiB" --goal "dd bs=1M::1.05" \
    --prepare "sync; rm -f $out" \
    "cat::cat $in > $out" \
    "dd bs=1M::dd if=$in of=$out bs=1M status=none" "${measured[@]}"
  runs --pipe "$in" -t "$table"
  run --title "pipe -> pipe (cat IN | X | cat), ${mib} MiB" --goal "cat | cat | cat::0.5" \
    "cat | cat | cat::cat $in | cat | cat > /dev/null" \
    "cat | dd bs=1M | cat::cat $in | dd bs=1M status=none | cat > /dev/null" "${measured[@]}"
  if [ "${TOOLS:-1}" = 1 ]; then
    read -r from to < <(python3 - "$table" <<'PY'
import sys
lines = open(sys.argv[1], 'rb').read().split(b'\r\n')
pairs = [(l[0], l[1]) for l in lines[1:1 + int(lines[0].split()[0])]]
print(''.join('\\%03o' % s for s, _ in pairs), ''.join('\\%03o' % t for _, t in pairs))
PY
)
    runs -t "$table" -o /dev/null "$in"
    run --title "tr and iconv, file -> /dev/null, ${mib} MiB" \
      "tr::tr '$from' '$to' < $in > /dev/null" \
      "iconv::iconv -f KOI8-R -t WINDOWS-1251 $in > /dev/null" "${measured[@]}"
  fi

  echo
  echo "=== ${mib} MiB, tables that expand bytes, file -> /dev/null"
  runs -t "$work/expanding.txt" -o /dev/null "$caps"
  run --title "$(share caps2.5) % capitals, each two bytes, ${mib} MiB" --goal "cat::1.6" \
    "cat::cat $caps > /dev/null" "${measured[@]}"
  runs -t "$utf8" -o /dev/null "$in"
  iconv_utf8=()
  [ "${TOOLS:-1}" = 1 ] && iconv_utf8=("iconv -t utf-8::iconv -f KOI8-R -t UTF-8 $in > /dev/null")
  run --title "KOI8-R -> UTF-8 ($(basename "$utf8")), ${mib} MiB" --goal "cat::2.5" \
    --goal "iconv -t utf-8::0.1" \
    "cat::cat $in > /dev/null" "${iconv_utf8[@]}" "${measured[@]}"

  if [ "$curve" = 1 ]; then
    echo
    echo "=== expanding cost against share, ${mib} MiB, file -> /dev/null, against cat of the same text"
    for percent in 0 1 2 4 8 12 16 25 35 50; do
      text=$work/curve$percent.koi8
      runs -t "$work/expanding.txt" -o /dev/null "$text"
      "$interleave" --rounds 5 --warmup 1 --measured "${#kernels[@]}" \
        --title "$(share "curve$percent") % expanding bytes" \
        "cat::cat $text > /dev/null" "${measured[@]}" | grep ' / ' | sed "s/^/  $(share "curve$percent") %: /"
    done
  fi

  echo
  echo "=== memory peak (maximum resident set), ${mib} MiB"
  for k in "${kernels[@]}"; do
    for t in "$table" "$work/expanding.txt" "$utf8"; do
      for o in /dev/null "$out"; do
        kib=$(SORVEL_KERNEL=$k /usr/bin/time -f %M "$recode" -t "$t" -o "$o" "$in" 2>&1 >/dev/null | tail -1)
        mem=$(echo "$kib / 1024" | bc -l)
        printf '  %-11s %-22s -> %-10s %6.1f MiB\n' "$k" "$(basename "$t")" "$(basename "$o")" "$mem"
        printf 'memory peak, %s MiB\tsorvel-recode %s\t%s -> %s\t%.1f\t\t\n' "$mib" "$k" \
          "$(basename "$t")" "$(basename "$o")" "$mem" >> "$summary"
      done
    done
  done
  rm -f "$out"
done

# Every ratio above, one row a measure and reference, one column a kernel.
echo
echo "=== summary: median [min - max] of the ratio sorvel-recode / reference (memory: MiB)"
python3 - "$summary" "${kernels[@]}" <<'PY'
import sys
rows, kernels = {}, sys.argv[2:]
for line in open(sys.argv[1]):
    title, measured, reference, median, low, high = line.rstrip("\n").split("\t")
    kernel = measured.removeprefix("sorvel-recode ")
    cell = f"{float(median):.2f} [{float(low):.2f}-{float(high):.2f}]" if low else median
    rows.setdefault((title, reference), {})[kernel] = cell
width = max(len(f"{t} / {r}") + f"{t}{r}".count("|") for t, r in rows)
print("| " + "measure".ljust(width) + " | " + " | ".join(k.ljust(17) for k in kernels) + " |")
print("|" + "-" * (width + 2) + "|" + "|".join("-" * 19 for _ in kernels) + "|")
for (title, reference), cells in rows.items():
    measure = f"{title} / {reference}".replace("|", "\\|")
    print("| " + measure.ljust(width) + " | " +
          " | ".join(cells.get(k, "").ljust(17) for k in kernels) + " |")
PY

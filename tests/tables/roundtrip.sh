#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Each ready-made table converts a sample as iconv does, and its reverse gives
# the original bytes back; the two tables of a pair undo each other on every
# byte; each table into UTF-8 writes every byte as iconv does; the committed
# tables are what generate.py makes.
set -euo pipefail
recode=$(readlink -f "$1")
examples=$(readlink -f "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/sorvel-tables-XXXXXX")
trap 'rm -rf "$work"' EXIT

sample='Съешь же ещё этих мягких французских булок, да выпей чаю.
ЭХ, ЧУЖАК! ОБЩИЙ СЪЁМ ЦЕН ШЛЯП (ЮФТЬ) - ВДРЫЗГ! 0123456789'
python3 -c 'import sys; sys.stdout.buffer.write(bytes(b for b in range(256) if b != 26))' > "$work/all"
failures=0
for set in koi8-r:KOI8-R koi8-u:KOI8-U cp866:CP866 iso-8859-5:ISO-8859-5 mac-cyrillic:MACCYRILLIC; do
  short=${set%%:*}
  name=${set#*:}
  printf '%s' "$sample" | iconv -f UTF-8 -t "$name" > "$work/$short.in"
  iconv -f "$name" -t WINDOWS-1251 "$work/$short.in" > "$work/$short.expected"
  "$recode" -t "$examples/tables/${short}_to_cp1251.txt" -o "$work/$short.1251" "$work/$short.in"
  "$recode" -t "$examples/tables/cp1251_to_${short}.txt" -o "$work/$short.back" "$work/$short.1251"
  if cmp -s "$work/$short.expected" "$work/$short.1251" && cmp -s "$work/$short.in" "$work/$short.back"; then
    echo "ok   $short"
  else
    echo "FAIL $short"
    failures=$((failures + 1))
  fi
  # Every byte, both ways round (26 ends any input, and no table has it).
  for way in "${short}_to_cp1251 cp1251_to_${short}" "cp1251_to_${short} ${short}_to_cp1251"; do
    read -r there back <<< "$way"
    "$recode" -t "$examples/tables/$there.txt" -o "$work/$there.all" "$work/all"
    "$recode" -t "$examples/tables/$back.txt" -o "$work/$there.again" "$work/$there.all"
    if ! cmp -s "$work/all" "$work/$there.again"; then
      echo "FAIL $back does not undo $there on every byte"; failures=$((failures + 1))
    fi
    # Only the bytes that stay themselves may be reported.
    "$recode" -t "$examples/tables/$there.txt" --check-table --reverse "$examples/tables/$back.txt" \
      > "$work/$there.check" || true
    if grep -v -e ' to itself$' -e 'so they pass unchanged' "$work/$there.check" > "$work/$there.found"; then
      echo "FAIL --check-table of $there against $back:"; cat "$work/$there.found"; failures=$((failures + 1))
    fi
    if grep -qa "$(printf '\x1a')" "$examples/tables/$there.txt"; then
      echo "FAIL $there holds a byte 26"; failures=$((failures + 1))
    fi
  done
done

# Into UTF-8: every byte but 26 as iconv reads it; a byte without a character
# (0x98 of Windows-1251) as U+FFFD. No check finds a fault in them.
for set in koi8-r:KOI8-R koi8-u:KOI8-U cp866:CP866 iso-8859-5:ISO-8859-5 mac-cyrillic:MACCYRILLIC \
           cp1251:WINDOWS-1251; do
  short=${set%%:*}
  name=${set#*:}
  python3 - "$name" "$work/all" > "$work/$short.utf8-expected" <<'PY'
import subprocess, sys
out = b""
for b in open(sys.argv[2], "rb").read():
    run = subprocess.run(["iconv", "-f", sys.argv[1], "-t", "UTF-8"], input=bytes([b]), capture_output=True)
    out += run.stdout if run.returncode == 0 else "\ufffd".encode()
sys.stdout.buffer.write(out)
PY
  "$recode" -t "$examples/tables/${short}_to_utf-8.txt" -o "$work/$short.utf8" "$work/all"
  if cmp -s "$work/$short.utf8-expected" "$work/$short.utf8"; then
    echo "ok   ${short}_to_utf-8"
  else
    echo "FAIL ${short}_to_utf-8 does not write what iconv reads"; failures=$((failures + 1))
  fi
  "$recode" -t "$examples/tables/${short}_to_utf-8.txt" --check-table > "$work/$short.utf8-check" || {
    echo "FAIL --check-table of ${short}_to_utf-8:"; cat "$work/$short.utf8-check"; failures=$((failures + 1)); }
done

# generate.py writes only into the folder it is given, and nothing without one.
mkdir "$work/tables" "$work/cwd"
if (cd "$work/cwd" && python3 "$examples/tables/generate.py" 2>/dev/null); then
  echo "FAIL generate.py without a folder did not refuse"; failures=$((failures + 1))
fi
(cd "$work/cwd" && python3 "$examples/tables/generate.py" "$work/tables")
written=$( (cd "$work" && find . -type f ! -path './tables/*' ! -name '*.in' ! -name '*.1251' \
  ! -name '*.back' ! -name '*.expected' ! -name 'all' ! -name '*.all' ! -name '*.again' \
  ! -name '*.found' ! -name '*.check' ! -name '*.utf8*' | sort) )
[ -z "$written" ] || { echo "FAIL generate.py wrote outside its folder: $written"; failures=$((failures + 1)); }
for table in "$examples"/tables/*.txt; do
  cmp -s "$table" "$work/tables/$(basename "$table")" || { echo "FAIL $(basename "$table") is not what generate.py makes"; failures=$((failures + 1)); }
done
cmp -s "$examples/tab.txt" "$examples/tables/koi8-r_to_cp1251.txt" || { echo "FAIL examples/tab.txt is not KOI8-R -> Windows-1251"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Russian catalogue holds every message that sorvel-recode marks, each one
# translated and none fuzzy, and msgfmt checks its formats against the English.
# Usage: catalogue.sh SOURCE_DIR
set -euo pipefail
source_dir=$(readlink -f "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/sorvel-po-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$source_dir/po/extract.sh" "$work/sorvel-recode.pot"
msgcmp "$source_dir/po/ru.po" "$work/sorvel-recode.pot" || fail "po/ru.po lacks messages of the code"
statistics=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$source_dir/po/ru.po" 2>&1)
grep -qE '^[0-9]+ translated messages\.$' <<<"$statistics" || fail "po/ru.po: $statistics"
unused=$(msgcomm --less-than=2 --no-location --no-wrap "$source_dir/po/ru.po" "$work/sorvel-recode.pot" |
  grep -c '^msgid "[^"]' || true)
[ "$unused" -eq 0 ] || fail "po/ru.po holds $unused messages the code no longer has"
echo "PASS po/ru.po: $statistics"

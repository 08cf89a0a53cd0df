#!/usr/bin/env bash
# The manual pages format without a warning, have a NAME section that the
# manual indexer reads, sorvel.1 keeps its Russian labels readable on a
# terminal without Cyrillic, and the page of sorvel-recode names every option
# its --help names.
# Usage: manpages.sh MAN_FOLDER SORVEL_RECODE
set -euo pipefail
man_folder=$(readlink -f "$1")
recode=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

for page in sorvel.1 sorvel-recode.1; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$man_folder/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
  lexgrog "$man_folder/$page" >/dev/null || fail "$page: lexgrog finds no NAME section"
done
# Where the terminal shows no Cyrillic, the window's Russian labels show in
# Latin letters beside their English sense, and no letter is lost.
ascii_warnings=$(LC_ALL=C MANWIDTH=200 man --warnings -l "$man_folder/sorvel.1" 2>&1 >/dev/null)
[ -z "$ascii_warnings" ] || fail "sorvel.1 under LC_ALL=C: $ascii_warnings"
ascii=$(LC_ALL=C MANWIDTH=200 man -l "$man_folder/sorvel.1" 2>/dev/null)
for label in '"Sokhranit'"'"' kak:" ("Save as:";' '"Redaktirovat'"'"'" ("Edit")'; do
  grep -qF -- "$label" <<<"$ascii" || fail "sorvel.1 under LC_ALL=C lacks $label"
done
text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$man_folder/sorvel-recode.1" 2>/dev/null)
for option in $("$recode" --help | grep -oE -- '(^|[ ,])--?[a-zA-Z][-a-zA-Z]*' | tr -d ' ,' | sort -u); do
  grep -qF -- "$option" <<<"$text" || fail "sorvel-recode.1 does not name $option"
done
echo "PASS manual pages"

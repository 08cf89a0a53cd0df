#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages format without a warning, have a NAME section that the
# manual indexer reads, sorvel.1 keeps its Russian labels readable on a
# terminal without Cyrillic, and each page of sorvel-recode (English and
# Russian) names every option that its --help names in that language.
# Usage: manpages.sh MAN_FOLDER SORVEL_RECODE
set -euo pipefail
man_folder=$(readlink -f "$1")
recode=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

for page in sorvel.1 sorvel-recode.1 ru/sorvel-recode.1; do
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
for language in en ru; do
  page=sorvel-recode.1
  [ "$language" = en ] || page=$language/sorvel-recode.1
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$man_folder/$page" 2>/dev/null)
  help=$(LC_ALL=C.UTF-8 LANGUAGE=$language "$recode" --help)
  [ "$language" = en ] || grep -q '^Использование:' <<<"$help" || fail "--help is not in Russian"
  for option in $(grep -oE -- '(^|[ ,])--?[a-zA-Z][-a-zA-Z0-9]*' <<<"$help" | tr -d ' ,' | sort -u); do
    grep -qF -- "$option" <<<"$text" || fail "$page does not name $option"
  done
done
echo "PASS manual pages"

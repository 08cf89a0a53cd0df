#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of sorvel-recode offers its options, the installed
# tables by name after -t, --table=, --reverse and within -tNAME (and after a
# comma, the next table of a chain), --depth's values, and only files after --.
# Usage: completion.sh COMPLETION_FILE SORVEL_RECODE
set -euo pipefail
completion=$(readlink -f "$1")
recode=$(readlink -f "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/sorvel-completion-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=/dev/null
source "$completion"
complete -p sorvel-recode | grep -q _sorvel_recode || fail "no completion is registered"

offers() {  # the words offered for the command line "$@", the last word being completed
  COMP_WORDS=("$recode" "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _sorvel_recode
  printf '%s\n' "${COMPREPLY[@]}" | sort
}
[ "$(offers --ch)" = "--check-table" ] || fail "--ch gives <$(offers --ch)>"
[ "$(offers --l)" = "--list-tables" ] || fail "--l gives <$(offers --l)>"
offers - | grep -qx -- '-V' || fail "- does not offer -V"
[ "$(offers -t koi8-r)" = "koi8-r_to_cp1251
koi8-r_to_utf-8" ] || fail "-t koi8-r gives <$(offers -t koi8-r)>"
[ "$(offers -tkoi8-r)" = "-tkoi8-r_to_cp1251
-tkoi8-r_to_utf-8" ] || fail "-tkoi8-r gives <$(offers -tkoi8-r)>"
[ "$(offers -t koi8-r_to_cp1251,cp1251_to_koi8-)" = "koi8-r_to_cp1251,cp1251_to_koi8-r
koi8-r_to_cp1251,cp1251_to_koi8-u" ] ||
  fail "-t A,cp1251_to_koi8- gives <$(offers -t koi8-r_to_cp1251,cp1251_to_koi8-)>"
[ "$(offers --depth '')" = "1
2" ] || fail "--depth gives <$(offers --depth '')>"
[ "$(offers --to)" = "--to-utf8" ] || fail "--to gives <$(offers --to)>"
[ "$(offers --ra)" = "--raw" ] || fail "--ra gives <$(offers --ra)>"
[ "$(offers --table = cp866_to_c)" = "cp866_to_cp1251" ] || fail "--table=cp866_to_c gives <$(offers --table = cp866_to_c)>"
[ "$(offers --reverse cp1251_to_koi8-)" = "cp1251_to_koi8-r
cp1251_to_koi8-u" ] || fail "--reverse cp1251_to_koi8- gives <$(offers --reverse cp1251_to_koi8-)>"
touch koi8-local.txt
offers -t koi8 | grep -qx koi8-local.txt || fail "-t does not offer files too"
[ "$(offers -o koi8)" = "koi8-local.txt" ] || fail "-o offers <$(offers -o koi8)>"
[ "$(offers -okoi8)" = "-okoi8-local.txt" ] || fail "-okoi8 offers <$(offers -okoi8)>"
touch -- --guess-notes.txt
[ "$(offers -- --gu)" = "--guess-notes.txt" ] || fail "after -- --gu offers <$(offers -- --gu)>"
[ "$(offers --gu)" = "--guess" ] || fail "--gu offers <$(offers --gu)>"
echo "PASS completion"

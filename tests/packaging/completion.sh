#!/usr/bin/env bash
# The bash completion of sorvel-recode offers its options, and the installed
# tables by name after -t, --table= and --reverse.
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
[ "$(offers -t koi8-r)" = "koi8-r_to_cp1251" ] || fail "-t koi8-r gives <$(offers -t koi8-r)>"
[ "$(offers --table = cp866)" = "cp866_to_cp1251" ] || fail "--table=cp866 gives <$(offers --table = cp866)>"
[ "$(offers --reverse cp1251_to_koi8-)" = "cp1251_to_koi8-r
cp1251_to_koi8-u" ] || fail "--reverse cp1251_to_koi8- gives <$(offers --reverse cp1251_to_koi8-)>"
touch koi8-local.txt
offers -t koi8 | grep -qx koi8-local.txt || fail "-t does not offer files too"
[ "$(offers -o koi8)" = "koi8-local.txt" ] || fail "-o offers <$(offers -o koi8)>"
echo "PASS completion"

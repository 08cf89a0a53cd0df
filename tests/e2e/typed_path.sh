#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The open dialog takes a full path typed into its name field at 20 ms a key,
# then Enter: also when it opens again with the name it remembers, from the
# tool button and from the label, the mouse left where it clicked.
source "$(dirname "$0")/lib.sh"
printf '0\r\n' > "$WORK/tab.txt"  # no pairs: the run writes the editor's bytes
mkdir -p "$WORK/Документы/old"
printf 'one' > "$WORK/first.txt"
printf 'two' > "$WORK/Документы/письмо.txt"
printf 'three' > "$WORK/Документы/old/third.txt"
printf 'four' > "$WORK/Документы/письмо.txt.bak"
start_display
start_window_manager
setxkbmap -layout us,ru || fail "setxkbmap"
start_sorvel
main=$(wait_window '^Sorvel2\.2$')
TOOL_BUTTON="76 30" LABEL1="215 52" BUTTON1="330 156"

open_typed() {  # where to click, the path, what the file holds
  # shellcheck disable=SC2086
  click "$main" $1
  local dialog
  dialog=$(wait_window '^(Open|Открыть)$')
  xdotool type --delay 20 "$2"
  xdotool key Return
  sleep 1
  visible '^(Open|Открыть)$' && fail "'$2' did not open"
  rm -f "$WORK/textout.txt"
  # shellcheck disable=SC2086
  click "$main" $BUTTON1
  wait_file "$WORK/textout.txt"
  sleep 0.3
  [ "$(cat "$WORK/textout.txt")" = "$3" ] || fail "'$2' opened '$(cat "$WORK/textout.txt")'"
}

open_typed "$TOOL_BUTTON" "$WORK/first.txt" one
open_typed "$TOOL_BUTTON" "$WORK/Документы/письмо.txt" two
open_typed "$LABEL1" "$WORK/Документы/old/third.txt" three
open_typed "$TOOL_BUTTON" "$WORK/first.txt" one
open_typed "$LABEL1" "$WORK/Документы/письмо.txt" two
kill "$APP_PID"
echo "PASS"

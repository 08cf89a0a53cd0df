#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The keyboard with two layouts (setxkbmap -layout us,ru), keys pressed by
# their codes as a keyboard presses them. With the Russian layout: Ctrl+Z and
# Ctrl+Y undo and redo; Alt+Р presses «&Редактировать» (not "&Help", the
# Latin H on that key), and once the run has taken its "&" matches nothing;
# Alt+Ф opens «&Файл»; F10 opens the menu bar; Alt+В exits. With the Latin
# layout Alt+H opens "&Help".
source "$(dirname "$0")/lib.sh"
xkeys() { python3 "$(dirname "$0")/xkeys.py" "$@"; sleep 0.5; }
printf '0\r\n' > "$WORK/tab.txt"  # no pairs: the run writes the editor's bytes
start_display
start_window_manager
setxkbmap -layout us,ru || fail "setxkbmap"
start_sorvel
main=$(wait_window '^Sorvel2\.2$')
ALT=64 CTRL=37 ENTER=36 ESC=9 F10=76
KEY_A=38 KEY_D=40 KEY_H=43 KEY_J=44 KEY_Y=29 KEY_Z=52

click "$main" 100 250  # into the editor
xkeys group 1          # the Russian layout
xkeys press $KEY_H $KEY_J $CTRL+$KEY_Z $CTRL+$KEY_Y  # "ро", undone and redone
xkeys press $ALT+$KEY_H
wait_file "$WORK/textout.txt"
sleep 0.5
[ "$(od -An -tx1 "$WORK/textout.txt" | tr -d ' ')" = "f0ee" ] ||
  fail "Alt+Р ran on $(od -c "$WORK/textout.txt" | head -2)"

# The run took the "&" from the button: nothing carries Р now.
xkeys press $ALT+$KEY_H $ENTER
sleep 0.5
visible '^About$' && fail "Alt+Р opened Help"

xkeys press $ALT+$KEY_A $KEY_J  # «&Файл», then «&Открыть»
wait_window '^(Open|Открыть)$' >/dev/null
xkeys press $ESC
visible '^(Open|Открыть)$' && fail "the open dialog stayed"

xkeys press $F10 $ENTER  # the menu bar's first menu, its first item
wait_window '^(Open|Открыть)$' >/dev/null
xkeys press $ESC

xkeys group 0  # the Latin layout
xkeys press $ALT+$KEY_H $KEY_A
wait_window '^About$' >/dev/null
xkeys press $ESC
visible '^About$' && fail "the About window stayed"

xkeys group 1
click "$main" 100 250
xkeys press $ALT+$KEY_D  # «&Выход»
expect_exit_code 0
echo "PASS"

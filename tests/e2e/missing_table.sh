#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Started without "tab.txt": the error box comes before the main window, and
# the program then works with an empty table.
source "$(dirname "$0")/lib.sh"
start_display
start_sorvel
box=$(wait_window '^sorvel$')
visible '^Sorvel2\.2$' && fail "the main window showed before the error box was answered"
xdotool windowfocus --sync "$box" key Return
main=$(wait_window '^Sorvel2\.2$')
# Focus starts in Edit1; two tabs reach Button1, and space presses it.
xdotool windowfocus --sync "$main" key Tab Tab space
wait_file "$WORK/textout.txt"
[ ! -s "$WORK/textout.txt" ] || fail "an empty editor must give an empty output"
xdotool key shift+Tab shift+Tab shift+Tab space   # back from Button1 to Button2 "Выход"
expect_exit_code 0
echo "PASS"

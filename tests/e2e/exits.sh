#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Each exit command ends the process with code 0, unsaved text or not.
source "$(dirname "$0")/lib.sh"
printf '1\r\nab\r\n' > "$WORK/tab.txt"
start_display

start_sorvel
main=$(wait_window '^Sorvel2\.2$')
xdotool windowfocus --sync "$main" key shift+Tab space   # Button2 "Выход"
expect_exit_code 0

start_sorvel
main=$(wait_window '^Sorvel2\.2$')
click "$main" 15 8        # the File menu
sleep 0.5
xdotool key Up Return     # its last item: Exit1
expect_exit_code 0

start_sorvel
main=$(wait_window '^Sorvel2\.2$')
click "$main" 700 300 3   # the context menu of the bare surface
sleep 0.5
xdotool key Up Return     # its last item: Quit1
expect_exit_code 0
echo "PASS"

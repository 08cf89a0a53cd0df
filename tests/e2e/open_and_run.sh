#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens a KOI8-R file through the dialog and runs: the output holds the
# Windows-1251 bytes that iconv gives for it.
source "$(dirname "$0")/lib.sh"
EXAMPLES=$(readlink -f "$2")
cp "$EXAMPLES/tab.txt" "$EXAMPLES/sample-koi8r.txt" "$WORK/"
start_display
start_sorvel
main=$(wait_window '^Sorvel2\.2$')
# The bare window surface right of the editor: its context menu's first item.
click "$main" 700 300 3
sleep 0.5
xdotool key Down Return
dialog=$(wait_window '^(Open|Открыть)$')
xdotool windowfocus --sync "$dialog" type --delay 10 "$WORK/sample-koi8r.txt"
close_completer
xdotool key Return
sleep 0.5
close_completer
visible '^(Open|Открыть)$' && fail "the open dialog is still on screen"
# The focus is back in Edit1, where it was before the dialog: two tabs reach Button1.
xdotool windowfocus --sync "$main" key Tab Tab space
wait_file "$WORK/textout.txt"
sleep 0.5
# The editor holds the file with CR LF line ends; the run maps those bytes.
iconv -f KOI8-R -t WINDOWS-1251 "$WORK/sample-koi8r.txt" | sed 's/$/\r/' > "$WORK/expected"
cmp "$WORK/expected" "$WORK/textout.txt" || fail "the output is not iconv's Windows-1251 text"
[ -z "$(ls "$WORK" | grep '^\.')" ] || fail "a temporary file was left beside the output"
kill "$APP_PID"
echo "PASS"

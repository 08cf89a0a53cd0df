#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The keyboard under openbox: Tab leaves the editor and types no tab, Alt
# chords that match no accelerator type nothing (in the editor and in the
# output name), Enter and keypad Enter press the focused button.
source "$(dirname "$0")/lib.sh"
EXAMPLES=$(readlink -f "$2")
cp "$EXAMPLES/tab.txt" "$WORK/"
start_display
start_window_manager
start_sorvel
main=$(wait_window '^Sorvel2\.2$')
key() { xdotool key --delay 80 "$@"; sleep 0.3; }

click "$main" 100 250  # into the editor
xdotool type --delay 50 x
key Tab                # to Button2
key shift+Tab          # back into the editor
xdotool type --delay 50 y
key shift+Tab Return   # Button1, pressed with Enter
wait_file "$WORK/textout.txt"
sleep 0.5
[ "$(cat "$WORK/textout.txt")" = "xy" ] || fail "first run wrote $(od -c "$WORK/textout.txt" | head -3)"

# The run took the "&" from Button1: Alt+Р now matches nothing.
rm "$WORK/textout.txt"
click "$main" 100 250
key ctrl+End alt+q alt+z alt+Cyrillic_er
xdotool type --delay 50 w
click "$main" 400 86   # into the output name
key End alt+q alt+Cyrillic_er
click "$main" 100 250
key shift+Tab KP_Enter # Button1, pressed with keypad Enter
wait_file "$WORK/textout.txt"
sleep 0.5
[ "$(cat "$WORK/textout.txt")" = "xyw" ] || fail "second run wrote $(od -c "$WORK/textout.txt" | head -3)"
[ "$(ls "$WORK" | grep -c textout)" -eq 1 ] || fail "the output name changed: $(ls "$WORK")"

click "$main" 100 250
key Tab Return         # Button2 ends the program
expect_exit_code 0
echo "PASS"

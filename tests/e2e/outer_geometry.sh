#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The windows' outer geometry: without a window manager the windows
# themselves, under openbox their frames, are at the designed place and size.
source "$(dirname "$0")/lib.sh"
EXAMPLES=$(readlink -f "$2")
cp "$EXAMPLES/tab.txt" "$WORK/"
start_display

start_sorvel
main=$(wait_window '^Sorvel2\.2$')
[ "$(outer_geometry "$main")" = "-4 -4 808 575" ] || fail "without a frame: $(outer_geometry "$main")"
kill "$APP_PID"; wait "$APP_PID" 2>/dev/null || true; APP_PID=

start_window_manager
start_sorvel
main=$(wait_window '^Sorvel2\.2$')
sleep 1  # the frame's size reaches the window a moment after it shows
xprop -id "$main" _NET_FRAME_EXTENTS | grep -q '= ' || fail "openbox reports no frame"
[ "$(outer_geometry "$main")" = "-4 -4 808 575" ] || fail "main window frame: $(outer_geometry "$main")"

xdotool windowfocus --sync "$main" key alt+h
sleep 0.5
xdotool key a
about=$(wait_window '^About$')
sleep 1
[ "$(outer_geometry "$about")" = "165 139 487 258" ] || fail "About window frame: $(outer_geometry "$about")"
xdotool key Escape
sleep 0.5
visible '^About$' && fail "the About window is still on screen"
kill "$APP_PID"
echo "PASS"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# At twice the scale on a 1280x1024 screen the main window (808x575 by design)
# is too large: its frame keeps to the screen, title bar and status bar on it.
source "$(dirname "$0")/lib.sh"
cp "$(readlink -f "$2")/tab.txt" "$WORK/"
SCREEN=1280x1024 start_display
start_window_manager
export QT_SCALE_FACTOR=2
start_sorvel
main=$(wait_window '^Sorvel2\.2$')
sleep 1  # the frame's size reaches the window a moment after it shows
read -r x y w h <<<"$(outer_geometry "$main")"
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1280 ] && [ $((y + h)) -le 1024 ] ||
  fail "the frame is at $x $y ${w}x$h on a 1280x1024 screen"
# The whole screen, give or take the rounding of frame sizes at that scale.
[ "$w" -ge 1276 ] && [ "$h" -ge 1020 ] || fail "the frame is ${w}x$h, not the whole screen"
kill "$APP_PID"
echo "PASS"

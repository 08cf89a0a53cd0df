#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window program installed in the clean root ROOT (see clean_root.sh),
# started there under Xvfb in a folder with an installed table as tab.txt:
# its main window shows with no error box, its run writes the output file,
# and its exit button ends it with status 0.
# Usage: window_in_root.sh ROOT
root=$(readlink -f "$1")
source "$(dirname "$0")/../e2e/lib.sh" "$root/usr/bin/sorvel"
source "$(dirname "$0")/clean_root.sh"
folder=$(mktemp -d "$root/tmp/window-XXXXXX")
trap 'cleanup; rm -rf "$folder"' EXIT
cp "$root/usr/share/sorvel/tables/koi8-r_to_cp1251.txt" "$folder/tab.txt"
start_display
ROOT_WD=/tmp/$(basename "$folder") in_root "$root" /usr/bin/sorvel >"$WORK/app.log" 2>&1 &
APP_PID=$!
main=$(wait_window '^Sorvel2\.2$')
visible '^sorvel$' && fail "an error box shows"
# Focus starts in Edit1; two tabs reach Button1, and space presses it.
xdotool windowfocus --sync "$main" key Tab Tab space
wait_file "$folder/textout.txt"
xdotool key shift+Tab shift+Tab shift+Tab space   # back from Button1 to Button2 "Выход"
expect_exit_code 0
echo "PASS window in the clean root"

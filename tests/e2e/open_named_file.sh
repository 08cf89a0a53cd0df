#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `sorvel FILE` opens FILE into the editor as the Open command does, its full
# path in the "Открыть файл:" field; a file that cannot be read is reported in
# the error box and the window goes on.
source "$(dirname "$0")/lib.sh"
printf '0\r\n' > "$WORK/tab.txt"  # no pairs: the run writes the editor's bytes
printf 'строка\nвторая' | iconv -f UTF-8 -t WINDOWS-1251 > "$WORK/письмо.txt"
start_display
start_window_manager
EDIT1="450 55" EDITOR="100 250" BUTTON1="330 156"

run_and_expect() {  # the bytes the run must write, as printf gives them
  rm -f "$WORK/textout.txt"
  # shellcheck disable=SC2086
  click "$main" $BUTTON1
  wait_file "$WORK/textout.txt"
  sleep 0.3
  cmp -s <(printf "$1") "$WORK/textout.txt" || fail "the run wrote $(od -c "$WORK/textout.txt" | head -3)"
}

(cd "$WORK" && exec "$SORVEL" письмо.txt) >"$WORK/app.log" 2>&1 &
APP_PID=$!
main=$(wait_window '^Sorvel2\.2$')
run_and_expect '\361\362\360\356\352\340\r\n\342\362\356\360\340\377'
# What Edit1 shows, copied into the editor and run: the file's full path.
# shellcheck disable=SC2086
click "$main" $EDIT1
xdotool key ctrl+a ctrl+c
# shellcheck disable=SC2086
click "$main" $EDITOR
xdotool key ctrl+a ctrl+v
sleep 0.3
expected=$(printf '%s' "$WORK/письмо.txt" | iconv -f UTF-8 -t WINDOWS-1251 | od -An -c | tr -d '\n')
rm -f "$WORK/textout.txt"
# shellcheck disable=SC2086
click "$main" $BUTTON1
wait_file "$WORK/textout.txt"
sleep 0.3
[ "$(od -An -c "$WORK/textout.txt" | tr -d '\n')" = "$expected" ] ||
  fail "Edit1 showed $(od -c "$WORK/textout.txt" | head -3)"
kill "$APP_PID"; wait "$APP_PID" 2>/dev/null || true; APP_PID=

(cd "$WORK" && exec "$SORVEL" missing.txt) >"$WORK/app.log" 2>&1 &
APP_PID=$!
box=$(wait_window '^Sorvel$')
xdotool windowfocus --sync "$box" key Return
sleep 0.5
visible '^Sorvel$' && fail "the error box stayed"
main=$(wait_window '^Sorvel2\.2$')
run_and_expect ''
kill "$APP_PID"
echo "PASS"

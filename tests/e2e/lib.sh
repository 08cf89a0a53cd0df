# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for driving the real sorvel under Xvfb with xdotool.
# Each test sources this with the executable as $1; it gets its own X server
# and folder, both gone when the test ends.
set -euo pipefail
SORVEL=$(readlink -f "$1")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/sorvel-e2e-XXXXXX")
XVFB_PID=
APP_PID=
WM_PID=

cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; command -v import >/dev/null && [ -n "${DISPLAY:-}" ] && import -window root "${TMPDIR:-/tmp}/sorvel-e2e-failure.png" 2>/dev/null; [ -f "$WORK/app.log" ] && cat "$WORK/app.log" >&2; exit 1; }

# The screen is 1024x768 unless $SCREEN says another size.
start_display() {
  local n
  for n in $(shuf -i 100-4000 -n 20); do
    [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "${SCREEN:-1024x768}x24" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do
      if xdpyinfo -display ":$n" >/dev/null 2>&1; then
        export DISPLAY=":$n"
        unset QT_QPA_PLATFORM WAYLAND_DISPLAY
        return 0
      fi
      kill -0 "$XVFB_PID" 2>/dev/null || break  # the number was taken: try another
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null || true
  done
  fail "Xvfb did not start"
}

# Starts openbox on the display and waits until it manages it.
start_window_manager() {
  openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
  WM_PID=$!
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  fail "openbox did not start"
}

# Prints "x y width height" of the window $1 with the frame the window
# manager reports around it (none without a window manager).
outer_geometry() {
  local info left=0 right=0 top=0 bottom=0 extents
  info=$(xwininfo -id "$1")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ' ')
  [ -n "$extents" ] && IFS=, read -r left right top bottom <<<"$extents"
  local x y w h
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/^ *Width: *//p' <<<"$info")
  h=$(sed -n 's/^ *Height: *//p' <<<"$info")
  echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

# Starts sorvel in $WORK and remembers its pid.
start_sorvel() {
  (cd "$WORK" && exec "$SORVEL") >"$WORK/app.log" 2>&1 &
  APP_PID=$!
}

# Prints the id of the visible window whose name matches $1, waiting for it.
wait_window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || true
    [ -n "$id" ] && { sleep 0.5; echo "$id"; return 0; }  # mapped; let it settle
    kill -0 "$APP_PID" 2>/dev/null || fail "sorvel ended while waiting for '$1'"
    sleep 0.1
  done
  fail "no window named '$1'"
}

visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# Waits for sorvel to end and checks its exit code.
expect_exit_code() {
  for _ in $(seq 100); do
    if ! kill -0 "$APP_PID" 2>/dev/null; then
      local rc=0
      wait "$APP_PID" || rc=$?
      APP_PID=
      [ "$rc" -eq "$1" ] || fail "exit code $rc, expected $1"
      return 0
    fi
    sleep 0.1
  done
  fail "sorvel did not end"
}

wait_file() {
  for _ in $(seq 100); do
    [ -e "$1" ] && return 0
    sleep 0.1
  done
  fail "no file $1"
}

# The file dialog's name completer pops up on its own time and then holds the
# keyboard; Escape closes it (and only it) when it shows.
close_completer() {
  sleep 1
  if visible '^sorvel$'; then xdotool key Escape; sleep 0.3; fi
}

# Clicks at a point of a window, relative to its top-left corner.
click() { xdotool mousemove --window "$1" "$2" "$3" sleep 0.2 click "${4:-1}"; }

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Presses keys as a keyboard does, by their key codes, through XTest, and
locks the keyboard group (the layout) as a layout switch does.

xdotool cannot do either here: it sends a key code in the first group, and
puts back the group it found after every key.

  xkeys.py group N         lock group N (0: the first layout of setxkbmap)
  xkeys.py press C[+C]...  press each chord: the codes down in order, then up
"""
import ctypes
import sys
import time

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XkbLockGroup.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
XKB_USE_CORE_KBD = 0x100


def key(display, code, down):
    xtst.XTestFakeKeyEvent(display, code, down, 0)
    x11.XSync(display, 0)
    time.sleep(0.03)


def main(argv):
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("xkeys.py: cannot open the display")
    if argv[1] == "group":
        x11.XkbLockGroup(display, XKB_USE_CORE_KBD, int(argv[2]))
    elif argv[1] == "press":
        for chord in argv[2:]:
            codes = [int(code) for code in chord.split("+")]
            for code in codes:
                key(display, code, 1)
            for code in reversed(codes):
                key(display, code, 0)
            time.sleep(0.1)
    else:
        sys.exit(__doc__)
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)


main(sys.argv)

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAbstractButton;
class QMenuBar;
class QWidget;

// The keyboard as the window's users know it from their desktop.

// The field ignores an Alt chord that no accelerator took: it types nothing.
void IgnoreUnmatchedAltChords(QWidget* field);

// Enter and keypad Enter press the button while it has the focus (Space
// already does); this makes it no default button.
void PressOnEnter(QAbstractButton* button);

// Ctrl+Y redoes in the field, beside the desktop's own Ctrl+Shift+Z.
void RedoOnCtrlY(QWidget* field);

// F10 opens the first menu of the window's menu bar, its first item
// highlighted.
void OpenMenuBarOnF10(QMenuBar* bar);

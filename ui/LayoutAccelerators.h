// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAction;
class QMenuBar;

// An Alt chord typed with a layout whose letters are not Latin (Russian) is
// matched by that letter alone: Alt+Р presses "&Редактировать". Qt would also
// offer the Latin letter of the same key to its shortcuts, and that one can win
// ("&Help" for Alt+Р). Installed once for the whole program; every window gets it.
void MatchAltChordsByLayoutLetter();

// Opens the menu of a menu bar item with its first item highlighted, as its
// accelerator does.
void OpenMenuFromKeyboard(QMenuBar* bar, QAction* item);

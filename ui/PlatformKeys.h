#pragma once

class QAbstractButton;
class QWidget;

// The keyboard as the window's users know it from their desktop.

// The field ignores an Alt chord that no accelerator took: it types nothing.
void IgnoreUnmatchedAltChords(QWidget* field);

// Enter and keypad Enter press the button while it has the focus (Space
// already does); this makes it no default button.
void PressOnEnter(QAbstractButton* button);

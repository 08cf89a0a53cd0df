// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <exception>

// The application shell: the one failure report and the end of the program.

// The title: the executable's name without its folder, cut at its first ".",
// every character after the first in lower case.
QString ApplicationTitleFromExecutable(const QString& executablePath);
QString ApplicationTitle();

// The text the error box shows: a period is added after a last character that
// sorts after ".".
QString ErrorBoxText(const QString& message);

// Modal box with the application title, the critical icon and one OK button.
void ShowErrorBox(const QString& message);

// Ends the event loop with code 0 at once: no question, no close request.
void TerminateProgram();

// Runs one event handler; whatever it throws ends in the error box, so no
// exception crosses a Qt frame.
template <class Handler>
void RunGuarded(Handler&& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& failure) {
    ShowErrorBox(QString::fromUtf8(failure.what()));
  } catch (...) {
    ShowErrorBox(QStringLiteral("Unknown failure"));
  }
}

// A slot that calls `method` of `object` through RunGuarded.
template <class Object, class... Args>
auto Guarded(Object* object, void (Object::*method)(Args...)) {
  return [object, method](Args... args) { RunGuarded([&] { (object->*method)(args...); }); };
}

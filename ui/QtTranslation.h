// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLibraryInfo>
#include <QString>

// Loads Qt's own Russian translation of its standard dialogs and messages
// (qtbase_ru.qm, from Qt's translations folder unless told another), so the
// windows speak Russian. Without the file nothing is installed and the dialogs
// stay as Qt ships them; returns whether the translation was installed.
bool LoadQtRussianTranslation(
    const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

// The default locale becomes Russian, so that what Qt writes by the locale
// (sizes, dates, the descriptions of file types) speaks the window's language.
void UseRussianLocale();

#pragma once

#include <QLibraryInfo>
#include <QString>

// Loads Qt's own Russian translation of its standard dialogs and messages
// (qtbase_ru.qm, from Qt's translations folder unless told another), so the
// windows speak Russian. Without the file nothing is installed and the dialogs
// stay as Qt ships them; returns whether the translation was installed.
bool LoadQtRussianTranslation(
    const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

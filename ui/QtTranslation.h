#pragma once

// Loads Qt's own Russian translation of its standard dialogs and messages
// (qtbase_ru.qm from Qt's translations folder), once; the windows speak
// Russian. Without the file the dialogs stay as Qt ships them.
void LoadQtRussianTranslation();

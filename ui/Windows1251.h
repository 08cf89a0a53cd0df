// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>
#include <string_view>

// The editor's 8-bit character set, the engine's table both ways. Unknown
// characters become "?" on the way back (never byte 26, which would end a
// run's input).
QString Windows1251ToUnicode(std::string_view bytes);
std::string UnicodeToWindows1251(QStringView text);

// Editor bytes (CR LF between lines) to the plain text of a QPlainTextEdit and
// back; a paragraph or line separator of the document becomes CR LF.
QString EditorBytesToPlainText(std::string_view bytes);
void AppendEditorBytes(QStringView text, std::string& bytes);

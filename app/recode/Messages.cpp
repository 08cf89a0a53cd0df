// SPDX-License-Identifier: GPL-3.0-or-later
#include "Messages.h"

#include <langinfo.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "InstalledFolders.h"

namespace sorvel::recode {

void SetUpLocale() {
  std::setlocale(LC_ALL, "");
  // Has to follow the LC_ALL call, which would set the numbers to the user's locale again.
  std::setlocale(LC_NUMERIC, "C");
  bindtextdomain(kTextDomain, MessageCatalogueFolder().c_str());
  textdomain(kTextDomain);
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // Measuring uses up args, so the second pass needs its own copy.
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  // The extra byte is for the terminator, which lands on the string's own. Failure to format gives
  // an empty text.
  if (size > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

bool LocaleIsUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

}  // namespace sorvel::recode

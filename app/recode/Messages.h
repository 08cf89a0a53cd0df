// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <libintl.h>

#include <string>

namespace sorvel::recode {

// The user's language: messages come from the catalogue of the locale's
// language, in the locale's character set; numbers keep the C form, so that
// scores stay readable by scripts.
void SetUpLocale();

// The message `msgid` in the user's language.
__attribute__((format_arg(1))) inline const char* _(const char* msgid) { return gettext(msgid); }
// Marks a text for the catalogue where it is translated later.
#define N_(text) text

// printf into a string.
__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...);

// The form of a message for the number `n`.
__attribute__((format_arg(1), format_arg(2))) inline const char* Plural(const char* singular,
                                                                        const char* plural,
                                                                        unsigned long n) {
  return ngettext(singular, plural, n);
}

// The locale's character set is UTF-8.
bool LocaleIsUtf8();

}  // namespace sorvel::recode

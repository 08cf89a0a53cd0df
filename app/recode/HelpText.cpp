// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"
#include "InstalledFolders.h"
#include "Messages.h"

namespace sorvel::recode {

// Built from separately translated pieces, so that rewording one leaves the catalogue entries of
// the others valid. Only the pieces that take arguments go through Format; in the others a percent
// sign would be printed as it stands.
std::string HelpText() {
  // Each of the six usage forms holds one %s and takes one kProgram from the argument list; a form
  // added or removed must change both, in the translations as well.
  std::string text = Format(_("Usage: %s [-t TABLE]... [-o OUTPUT] [INPUT...]\n"
                              "  or:  %s [-t TABLE] --show-table [--utf8 | --raw]\n"
                              "  or:  %s [-t TABLE] --check-table [--reverse OTHER]\n"
                              "  or:  %s --list-tables\n"
                              "  or:  %s --guess [--depth 2] [--utf8 | --raw] [-t TABLE]...\n"
                              "                      [INPUT...]\n"
                              "  or:  %s --auto [--depth 2] [--to-utf8] [-t TABLE]...\n"
                              "                     [-o OUTPUT] [INPUT...]\n"),
                            kProgram, kProgram, kProgram, kProgram, kProgram, kProgram);
  text +=
      _("Maps every byte of the INPUTs, read in order as one stream, through the\n"
        "substitution table and writes OUTPUT. Without INPUT, or for \"-\", standard\n"
        "input is read; without OUTPUT, or for \"-\", standard output is written.\n"
        "The stream ends at its first byte 26 (Ctrl+Z). An INPUT that cannot be read\n"
        "is reported and the others are converted; a file OUTPUT is then left as it was.\n"
        "\n");
  // Descriptions start after 21 characters, and continuation lines are indented by as many spaces.
  // An option too long for that, such as --reverse OTHER, pushes only its own first line to the
  // right.
  text +=
      _("  -t, --table TABLE  the table: a file, or the name of an installed table\n"
        "                     (default: tab.txt in the current folder); \"-\" is no\n"
        "                     table; several -t, or TABLE,TABLE..., are a chain of\n"
        "                     tables, applied one after the other\n"
        "  -o, --output FILE  the output, replaced whole; may be one of the INPUTs\n"
        "      --show-table   write the table's pairs as the main window lists them\n"
        "      --check-table  report what may make the table convert other than meant;\n"
        "                     notes tell what the format allows and are no findings\n"
        "      --reverse OTHER  with --check-table: also report the bytes that the\n"
        "                     table OTHER does not give back\n"
        "      --list-tables  list the installed tables with their descriptions\n");
  // The fields are named in the order in which GuessLine joins them, and the status 1 of a refusal
  // is what RunAuto returns; a change there has to be repeated here.
  text +=
      _("      --guess        try every installed table (but those into UTF-8), no\n"
        "                     table (\"-\") and each -t TABLE on the input; print the\n"
        "                     candidates best first, one a line, TAB between: the\n"
        "                     name, the score, the first line of the result that holds\n"
        "                     a byte of 0x80 or above, and the other names that give\n"
        "                     the same result\n"
        "      --auto         convert with the best of those, or refuse (status 1)\n"
        "                     when it is not clearly better than the second or the\n"
        "                     text is not clearly Cyrillic\n"
        "      --to-utf8      with --auto: write UTF-8, through the UTF-8 table of the\n"
        "                     text's character set\n"
        "      --depth 2      also try every pair of tables, one after the other\n");
  // The two defaults differ because --guess goes by the locale's character set (see Shown in
  // GuessLine.cpp). The empty line at the end closes the list of options.
  text +=
      _("      --utf8         show the text in UTF-8, control bytes readably: for\n"
        "                     --guess the default in a UTF-8 locale, for --show-table\n"
        "                     on a UTF-8 terminal\n"
        "      --raw          show the bytes as they are\n"
        "  -h, --help         show this help\n"
        "  -V, --version      show the version\n"
        "\n");
  // The folder is worked out at run time, so the text names the one this executable really
  // searches. It goes in as an argument, not as part of the format, so a percent sign in the path
  // does no harm.
  text += Format(_("A TABLE name without a slash that is no regular file in the current folder\n"
                   "is looked up (also with .txt added) in %s\n"
                   "\n"),
                 InstalledTablesFolder().c_str());
  // Both commands try the repairs because both rank through Rank, which adds them to the guesses
  // from tables.
  text +=
      _("A TABLE utf-8:SET (SET cp1251, koi8-r, cp866 or latin-1) is no table: it\n"
        "repairs UTF-8 text that was read in SET and saved as UTF-8 again, and comes\n"
        "only first in a chain. --guess and --auto try each of them.\n"
        "\n");
  // With --check-table, status 1 is taken by findings, so trouble moves up to 2.
  text +=
      _("Exit status: 0 on success, 1 on a failure, 2 on wrong usage; for --check-table\n"
        "0 when nothing was found, 1 on findings, 2 on trouble.\n");
  return text;
}

}  // namespace sorvel::recode

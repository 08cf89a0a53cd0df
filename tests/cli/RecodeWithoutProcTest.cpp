// SPDX-License-Identifier: GPL-3.0-or-later
// Without /proc (some containers and chroots) the executable cannot be found:
// the tool uses the folders the build was configured with. Each run is made
// in a mount namespace of its own, /proc covered by an empty tmpfs, and there
// the configured folders are made on a tmpfs too; nothing outside it changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CaseTable.h"
#include "Charsets.h"
#include "ToolRunner.h"

namespace {

namespace fs = std::filesystem;

const fs::path kTables = SORVEL_CONFIGURED_TABLES;
const fs::path kLocale = SORVEL_CONFIGURED_LOCALE;

// The deepest folder that holds both configured folders and exists already:
// the tmpfs goes there.
fs::path MountPoint() {
  fs::path common;
  for (auto a = kTables.begin(), b = kLocale.begin();
       a != kTables.end() && b != kLocale.end() && *a == *b; ++a, ++b) {
    common /= *a;
  }
  while (!fs::is_directory(common)) common = common.parent_path();
  return common;
}

// In the namespace: /proc hidden, and with "tables" the configured tables
// folder holding two tables, and the Russian catalogue in the locale folder.
const char* const kScript = R"(set -e
mount -t tmpfs none /proc
mount -t tmpfs none "$1"
if [ "$2" = tables ]; then
  mkdir -p "$3" "$4/ru/LC_MESSAGES"
  cp "$5/koi8-r_to_cp1251.txt" "$5/cp866_to_cp1251.txt" "$3"
  cp "$6" "$4/ru/LC_MESSAGES/"
fi
shift 6
exec "$@"
)";

struct NoProcCase : NamedCase<NoProcCase> {
  std::vector<std::string> args;
  bool tables;  // the configured tables folder is there
  std::vector<std::string> environment;
  std::string stdinBytes;
  int status;
  std::string out;  // what standard output starts with
  std::string err;
};

using WithoutProc = CaseTest<NoProcCase>;

TEST_P(WithoutProc, TheConfiguredFoldersAreUsed) {
  const NoProcCase& c = GetParam();
  const fs::path mountPoint = MountPoint();
  if (mountPoint == "/" || mountPoint == "/usr") {
    GTEST_SKIP() << "the configured folders lie only under " << mountPoint;
  }
  if (RunTool({"-rm", "true"}, "", Streams{.program = "/usr/bin/unshare"}).status != 0) {
    GTEST_SKIP() << "no mount namespace can be made here";
  }
  const fs::path catalogue =
      fs::path(SORVEL_RECODE).parent_path() / "../share/locale/ru/LC_MESSAGES/sorvel-recode.mo";
  std::vector<std::string> args{"-rm",
                                "sh",
                                "-c",
                                kScript,
                                "sh",
                                mountPoint.string(),
                                c.tables ? "tables" : "none",
                                kTables.string(),
                                kLocale.string(),
                                SORVEL_EXAMPLE_TABLES,
                                catalogue.string(),
                                SORVEL_RECODE};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const ToolResult r = RunTool(
      args, c.stdinBytes, Streams{.program = "/usr/bin/unshare", .environment = c.environment});
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_TRUE(r.out.starts_with(c.out)) << r.out;
  EXPECT_EQ(r.err, c.err);
}

const std::string kRussianInCp866 = EncodeAs("Съешь же ещё этих мягких булок", "CP866");

INSTANTIATE_TEST_SUITE_P(
    Runs, WithoutProc,
    testing::Values(
        NoProcCase{"ListTables",
                   {"--list-tables"},
                   true,
                   {},
                   "",
                   0,
                   "cp866_to_cp1251   CP866 -> WINDOWS-1251, made by generate.py from iconv\n"
                   "koi8-r_to_cp1251  KOI8-R -> WINDOWS-1251",
                   ""},
        NoProcCase{
            "TableByName", {"-t", "koi8-r_to_cp1251"}, true, {}, "\xf0\xd2", 0, "\xcf\xf0", ""},
        NoProcCase{"Guess", {"--guess"}, true, {}, kRussianInCp866, 0, "cp866_to_cp1251\t", ""},
        NoProcCase{"MessagesInRussian",
                   {"--help"},
                   true,
                   kRussianUtf8,
                   "",
                   0,
                   "Использование: sorvel-recode",
                   ""},
        NoProcCase{"GuessWithoutTablesFails",
                   {"--guess"},
                   false,
                   {},
                   kRussianInCp866,
                   1,
                   "",
                   "sorvel-recode: " + kTables.string() + ": No such file or directory\n"},
        NoProcCase{"NameNotFoundPointsToTheList",
                   {"-t", "koi8-r_to_cp1251"},
                   false,
                   {},
                   "",
                   1,
                   "",
                   "sorvel-recode: koi8-r_to_cp1251: No such file or directory; see "
                   "'sorvel-recode --list-tables'\n"}),
    CaseName());

TEST(WithoutProcHelp, NamesTheConfiguredFolder) {
  TempDir dir;
  if (RunTool({"-rm", "true"}, "", Streams{.program = "/usr/bin/unshare"}).status != 0) {
    GTEST_SKIP() << "no mount namespace can be made here";
  }
  const ToolResult r =
      RunTool({"-rm", "sh", "-c", "mount -t tmpfs none /proc && exec \"$0\" --help", SORVEL_RECODE},
              "", Streams{.program = "/usr/bin/unshare"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" in " + kTables.string() + "\n"), std::string::npos) << r.out;
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's output file, written as an ordinary user and as root: what the
// user sees, and what becomes of the old file, its owner, group, mode and
// links; nothing left behind, also when a signal ends a long write.
#include "OutputFileSafety.h"

namespace {

using namespace output_file;

// Each row in the table below is an aggregate of this type: the leading string goes to the
// NamedCase base and the other values follow in field order, so reordering the fields means
// reordering all the rows.
struct SafetyCase : NamedCase<SafetyCase> {
  std::function<void()> setup;  // runs as root in the home folder
  // The user in here decides two things at once: which copy of the tool is started and which
  // identity the child takes on before it starts it. Descriptors listed as closed are shut after
  // the redirections, so they are really missing when the tool begins.
  Run run;
  // The exit status, or 128 plus the signal number if a signal ended the tool. 126 and 127 come
  // from the child itself, when it could not change user or start the program.
  int status;
  std::string err;      // all of standard error
  // When empty, no file is looked at and the state below is ignored, as for a run that writes to
  // standard output.
  std::string checked;  // the output afterwards, through any link
  // Content, owner, group, mode and number of links, in that order. The link count tells a file
  // written in place (2 for a hard-linked one) from one replaced by a new file.
  FileState state;
};

using OutputFileCases = CaseTest<SafetyCase, OutputFileSafety>;

// Setup has to come before the run because it creates the old file as root with the owner and mode
// under test; only the forked child gives up root, so the state can be read afterwards whatever
// its mode.
TEST_P(OutputFileCases, StatusTextAndTheFileAfterwards) {
  const SafetyCase& c = GetParam();
  // Only cases of an ordinary user need the copied tool. Root's cases start the build's own
  // program and still run when that copy could not be made.
  if (c.run.user != 0 && userTool_.path.empty()) GTEST_SKIP() << userTool_.why;
  c.setup();
  const Result r = RunTool(Tool(c.run.user), c.run);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.err, c.err);
  if (!c.checked.empty()) {
    EXPECT_EQ(StateOf(c.checked), c.state);
  }
}

// The table T maps a to b and b to a, so the input abab comes out as baba. That result differs
// from every old content used here, which shows whether the file was really written.
const Run kToF{{"-t", "T", "-o", "f"}, "abab", kUser, {}};

// A new file takes the lowest free descriptor, so with 0 or 2 closed an output could land there
// and be read as the input or receive error messages. The read-only row must fail although the
// user may create files in the home folder: replacing the file there would get round its mode.
// Set-ID bits stay when the writer is root or the owner, but 04757 owned by root becomes 0757
// after an ordinary user's write. A name of 255 bytes fills the usual limit, so a temporary name
// made by lengthening it would be refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFileCases,
    testing::Values(SafetyCase{"ClosedStandardInputKeepsTheOutput",
                               [] { MakeFile("out", "IMPORTANT\n", 0, 0, 0644); },
                               {{"-t", "T", "-o", "out"}, "abab", 0, {0}},
                               1,
                               "sorvel-recode: standard input: Bad file descriptor\n",
                               "out",
                               {"IMPORTANT\n", 0, 0, 0644, 1}},
                    SafetyCase{"ClosedStandardOutputIsReported",
                               [] {},
                               {{"-t", "T"}, "abab", 0, {1}},
                               1,
                               "sorvel-recode: standard output: Bad file descriptor\n",
                               "",
                               {}},
                    SafetyCase{"ClosedStandardInputUnusedIsNoFault",
                               [] { WriteFileBytes("in", "abab"); },
                               {{"-t", "T", "-o", "out", "in"}, "", 0, {0}},
                               0,
                               "",
                               "out",
                               {"baba", 0, 0, 0644, 1}},
                    SafetyCase{"ClosedStandardErrorTakesNoFilesPlace",
                               [] {},
                               {{"-t", "T", "-o", "out"}, "abab", 0, {2}},
                               0,
                               "",
                               "out",
                               {"baba", 0, 0, 0644, 1}},
                    SafetyCase{"ReadOnlyFileIsRefusedLikeADirectWrite",
                               [] { MakeFile("f", "precious\n", kUser, kGroup, 0444); },
                               kToF,
                               1,
                               "sorvel-recode: f: Permission denied\n",
                               "f",
                               {"precious\n", kUser, kGroup, 0444, 1}},
                    SafetyCase{"RootKeepsTheUsersSetUserIdTool",
                               [] { MakeFile("tool", "old", kUser, kGroup, 04755); },
                               {{"-t", "T", "-o", "tool"}, "abab", 0, {}},
                               0,
                               "",
                               "tool",
                               {"baba", kUser, kGroup, 04755, 1}},
                    SafetyCase{"OwnSetIdToolKeepsItsBits",
                               [] { MakeFile("tool", "old", kUser, kGroup, 06755); },
                               {{"-t", "T", "-o", "tool"}, "abab", kUser, {}},
                               0,
                               "",
                               "tool",
                               {"baba", kUser, kGroup, 06755, 1}},
                    SafetyCase{"RootKeepsTheUsersPrivateFile",
                               [] { MakeFile("f", "old", kUser, kGroup, 0600); },
                               {{"-t", "T", "-o", "f"}, "abab", 0, {}},
                               0,
                               "",
                               "f",
                               {"baba", kUser, kGroup, 0600, 1}},
                    SafetyCase{"SetUserIdIsNotKeptForAnotherOwner",
                               [] { MakeFile("f", "old", 0, 0, 04757); },
                               kToF,
                               0,
                               "",
                               "f",
                               {"baba", 0, 0, 0757, 1}},
                    SafetyCase{"StickySharedFolderIsWrittenInPlace",
                               [] {
                                 // The sticky bit stops a user from renaming over or removing a
                                 // file when they own neither it nor the folder, so replacing the
                                 // old file is not possible here.
                                 MakeFolder("shared", 01777);
                                 // Mode 0666 lets the user write although root owns the file.
                                 // Owner and group 0 in the expected state show that the same file
                                 // was filled again, as a new one would belong to the user.
                                 MakeFile("shared/f", "old", 0, 0, 0666);
                               },
                               {{"-t", "T", "-o", "shared/f"}, "abab", kUser, {}},
                               0,
                               "",
                               "shared/f",
                               {"baba", 0, 0, 0666, 1}},
                    SafetyCase{"HardLinksStay",
                               [] {
                                 // The tool writes through f but the check reads g. Had f been
                                 // replaced by a new file, g would still hold the old text and
                                 // have one link instead of two.
                                 MakeFile("f", "old", kUser, kGroup, 0644);
                                 fs::create_hard_link("f", "g");
                               },
                               kToF,
                               0,
                               "",
                               "g",
                               {"baba", kUser, kGroup, 0644, 2}},
                    SafetyCase{"OutputIsTheHardLinkedInput",
                               [] {
                                 // The input g and the output f are one file of 3 MiB. Emptying f
                                 // before g is read to its end would lose input, so the expected
                                 // state asks for all 3145728 bytes, each turned from a to b.
                                 MakeFile("f", std::string(3 << 20, 'a'), kUser, kGroup, 0644);
                                 fs::create_hard_link("f", "g");
                               },
                               {{"-t", "T", "-o", "f", "g"}, "", kUser, {}},
                               0,
                               "",
                               "g",
                               {std::string(3 << 20, 'b'), kUser, kGroup, 0644, 2}},
                    SafetyCase{"DanglingLinkCreatesItsFile",
                               [] { MakeLink("f", "made", kUser); },
                               kToF,
                               0,
                               "",
                               "made",
                               {"baba", kUser, kGroup, 0644, 1}},
                    SafetyCase{"LinkLoopIsAnError",
                               [] {
                                 // Each link names the other, so following f never reaches a file
                                 // and the system gives up with an error. There is nothing behind
                                 // the links to compare, which is why the checked name is empty.
                                 MakeLink("f", "g", kUser);
                                 MakeLink("g", "f", kUser);
                               },
                               kToF,
                               1,
                               "sorvel-recode: f: Too many levels of symbolic links\n",
                               "",
                               {}},
                    SafetyCase{"NameOf255Bytes",
                               [] {},
                               {{"-t", "T", "-o", std::string(255, 'n')}, "abab", kUser, {}},
                               0,
                               "",
                               std::string(255, 'n'),
                               {"baba", kUser, kGroup, 0644, 1}}),
    CaseName());

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CaseTable.h"
#include "Charsets.h"
#include "TempDir.h"
#include "ToolRunner.h"

namespace {

const char* const kRussian = "Съешь же ещё этих мягких французских булок, да выпей чаю.\n";
const char* const kUkrainian = "Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів!\n";

std::string Converting(const std::string& name) {
  return "sorvel-recode: converting with \"" + name + "\"\n";
}

std::string FirstField(const std::string& guessLines) {
  return guessLines.substr(0, guessLines.find('\t'));
}

// The files of the current folder but the input, the output and the files
// that hold the tool's standard streams.
std::vector<std::string> OtherFiles() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name != "in.txt" && name != "out.txt" && !name.starts_with(".std")) {
      names.push_back(name);
    }
  }
  return names;
}

struct RepairCase : NamedCase<RepairCase> {
  const char* text;
  const char* charset;  // the set it was read in
  const char* repair;
};

using RepairCommand = CaseTest<RepairCase>;

// --guess names the repair first, -t takes that name, and --auto writes the
// text that was read in the set, with --to-utf8 or without.
TEST_P(RepairCommand, GuessesAndRepairsEachSet) {
  const RepairCase& c = GetParam();
  WriteFileBytes("in.txt", DecodeAs(c.text, c.charset));
  const ToolResult guess = RunTool({"--guess", "in.txt"});
  ASSERT_EQ(guess.status, 0) << guess.err;
  EXPECT_EQ(FirstField(guess.out), c.repair);
  // In the C locale the preview is the result in Windows-1251.
  const std::string text = c.text;
  const std::string preview = "\t" + EncodeAs(text.substr(0, text.size() - 1), "CP1251") + "\n";
  const std::string first = guess.out.substr(0, guess.out.find('\n') + 1);
  EXPECT_TRUE(first.ends_with(preview)) << first;

  const ToolResult given = RunTool({"-t", c.repair, "-o", "given.txt", "in.txt"});
  EXPECT_EQ(given.status, 0) << given.err;
  EXPECT_EQ(ReadFileBytes("given.txt"), c.text);

  for (const char* toUtf8 : {"--auto", "--to-utf8"}) {
    std::filesystem::remove("out.txt");
    const ToolResult run = RunTool({"--auto", toUtf8, "-o", "out.txt", "in.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, Converting(c.repair));
    EXPECT_EQ(ReadFileBytes("out.txt"), c.text) << toUtf8;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, RepairCommand,
    testing::Values(RepairCase{{"Windows1251"}, kRussian, "CP1251", "utf-8:cp1251"},
                    RepairCase{{"Windows1251Ukrainian"}, kUkrainian, "CP1251", "utf-8:cp1251"},
                    RepairCase{{"Koi8R"}, kRussian, "KOI8-R", "utf-8:koi8-r"},
                    RepairCase{{"Koi8RUkrainian"}, kUkrainian, "KOI8-R", "utf-8:koi8-r"},
                    RepairCase{{"Cp866"}, kRussian, "CP866", "utf-8:cp866"},
                    RepairCase{{"Iso88591"}, kRussian, "ISO-8859-1", "utf-8:latin-1"},
                    RepairCase{{"Windows1252"}, "Привет, друг!\n", "CP1252", "utf-8:latin-1"}),
    CaseName());

using RepairRefusal = InTempDir;

// UTF-8 text that no repair reads as Russian or Ukrainian: --auto refuses as
// for any UTF-8 text, and --guess lists a repair only where one works.
TEST_F(RepairRefusal, KeepsOtherUtf8TextAsUtf8Text) {
  const struct {
    const char* what;
    std::string input;
    bool repairable;
  } cases[] = {
      {"Russian UTF-8", kRussian, false},
      {"a character the set lacks", DecodeAs(kRussian, "CP1251") + " ☺\n", false},
      {"French read as Latin-1", DecodeAs("Un été à la mer, déjà fini.\n", "ISO-8859-1"), true},
  };
  for (const auto& c : cases) {
    WriteFileBytes("in.txt", c.input);
    const ToolResult run = RunTool({"--auto", "-o", "out.txt", "in.txt"});
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.err, "sorvel-recode: no table chosen: the input is UTF-8 text\n") << c.what;
    EXPECT_FALSE(FileExists("out.txt")) << c.what;
    const ToolResult guess = RunTool({"--guess", "in.txt"});
    EXPECT_EQ(guess.out.find("utf-8:latin-1\t") != std::string::npos, c.repairable) << c.what;
    EXPECT_EQ(guess.out.find("utf-8:cp1251\t"), std::string::npos) << c.what;
  }
}

// A conversion that meets what it cannot repair fails, names the input and
// the offset in it, and leaves the output file as it was.
TEST_F(RepairRefusal, FailsWhereTheTextCannotBeRepaired) {
  const std::string good = DecodeAs(kRussian, "CP1251");
  const struct {
    const char* what;
    std::string input;
    std::string reason;
  } cases[] = {
      {"a character the set lacks", good + " ☺",
       "U+263A at offset " + std::to_string(good.size() + 1) + " is no character of cp1251"},
      {"no UTF-8", good + "\xFF", "no UTF-8 text at offset " + std::to_string(good.size())},
      {"a cut character", good + DecodeAs("П", "CP1251").substr(0, 2),
       "the characters at offset " + std::to_string(good.size()) + " give no UTF-8 text in cp1251"},
  };
  for (const auto& c : cases) {
    WriteFileBytes("in.txt", c.input);
    WriteFileBytes("out.txt", "old");
    const ToolResult run = RunTool({"-t", "utf-8:cp1251", "-o", "out.txt", "in.txt"});
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.err.rfind("sorvel-recode: in.txt: " + c.reason, 0), 0u)
        << c.what << ": " << run.err;
    EXPECT_EQ(ReadFileBytes("out.txt"), "old") << c.what;
    EXPECT_EQ(OtherFiles(), std::vector<std::string>{}) << c.what;
  }
}

TEST_F(RepairRefusal, EndsAtByte26AndTakesItOnlyFirstInAChain) {
  WriteFileBytes("in.txt", DecodeAs("да", "CP1251") + "\x1A" + "\xFF");
  const ToolResult run = RunTool({"-t", "utf-8:cp1251", "in.txt"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "да");
  EXPECT_EQ(run.err,
            "sorvel-recode: in.txt: warning: byte 26 (Ctrl+Z) at offset 8 ends the input; nothing "
            "after it is converted\n");
  const ToolResult later = RunTool({"-t", "koi8-r_to_cp1251,utf-8:cp1251", "in.txt"});
  EXPECT_EQ(later.status, 2);
  const ToolResult shown = RunTool({"-t", "utf-8:cp1251", "--show-table"});
  EXPECT_EQ(shown.status, 2);
}

// The misread form of "т" holds a three-byte character: placed so that it
// starts at `first`, it spans the two block ends after it.
void StraddleAt(std::size_t first, std::string& original, std::string& input) {
  while (input.size() + 200 < first) {
    original += kRussian;
    input += DecodeAs(kRussian, "CP1251");
  }
  while (input.size() < first - 2) {
    original += ' ';
    input += ' ';
  }
  original += "т";
  input += DecodeAs("т", "CP1251");
}

// Characters cut by the end of what the guess reads (64 KiB, and the byte
// after), and by the conversion's blocks of 1 MiB, with -t and --auto.
TEST_F(RepairRefusal, RepairsCharactersThatBlocksCutOff) {
  std::string original, input;
  const std::size_t read = (64u << 10) + 1, block = 1u << 20;
  for (const std::size_t at : {read - 2, block - 1, read + block - 1}) {
    StraddleAt(at, original, input);
    ASSERT_GE(static_cast<unsigned char>(input[at + 1]), 0x80);
  }
  while (input.size() < 2 * block) {
    original += kUkrainian;
    input += DecodeAs(kUkrainian, "CP1251");
  }
  WriteFileBytes("in.txt", input);
  const ToolResult given = RunTool({"-t", "utf-8:cp1251", "-o", "given.txt", "in.txt"});
  EXPECT_EQ(given.status, 0) << given.err;
  EXPECT_TRUE(ReadFileBytes("given.txt") == original);
  const ToolResult run = RunTool({"--auto", "-o", "out.txt", "in.txt"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, Converting("utf-8:cp1251"));
  EXPECT_TRUE(ReadFileBytes("out.txt") == original);
  const ToolResult piped = RunTool({"--auto", "pipe.txt"}, input, Streams{.namedPipe = true});
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_TRUE(piped.out == original);
}

}  // namespace

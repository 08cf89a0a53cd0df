// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "StartArguments.h"
#include "TempDir.h"
#include "ToolRunner.h"

namespace {

using Kind = sorvel::StartRequest::Kind;

// Calls the parser directly, without starting a program, and compares kind, file and error for
// every row, so a help or version request must also leave file and error empty.
TEST(StartArguments, FileHelpVersionAndWrongUsage) {
  struct Row {
    std::vector<std::string> arguments;
    Kind kind;
    std::string file;
    std::string error;
  };
  // A lone "-" counts as a file, and after "--" even "--help" is one. Without "--", help wins over
  // an unknown option before it: "a.txt --bogus --help" gives kHelp with no error.
  const Row rows[] = {
      {{}, Kind::kWindow, "", ""},
      {{"letter.txt"}, Kind::kWindow, "letter.txt", ""},
      {{"/home/u/Документы/письмо.txt"}, Kind::kWindow, "/home/u/Документы/письмо.txt", ""},
      {{"-"}, Kind::kWindow, "-", ""},
      {{"--", "-x.txt"}, Kind::kWindow, "-x.txt", ""},
      {{"--", "--help"}, Kind::kWindow, "--help", ""},
      {{"-h"}, Kind::kHelp, "", ""},
      {{"--help"}, Kind::kHelp, "", ""},
      {{"a.txt", "--bogus", "--help"}, Kind::kHelp, "", ""},
      {{"-V"}, Kind::kVersion, "", ""},
      {{"--version", "a", "b"}, Kind::kVersion, "", ""},
      {{"--bogus"}, Kind::kUsageError, "", "unrecognized option '--bogus'"},
      {{"-x.txt"}, Kind::kUsageError, "", "unrecognized option '-x.txt'"},
      {{"a.txt", "b.txt"}, Kind::kUsageError, "", "one FILE at most, not 2"},
  };
  for (const Row& row : rows) {
    const sorvel::StartRequest request = sorvel::ParseStartArguments(row.arguments);
    const std::string name = testing::PrintToString(row.arguments);
    EXPECT_EQ(request.kind, row.kind) << name;
    EXPECT_EQ(request.file, row.file) << name;
    EXPECT_EQ(request.error, row.error) << name;
  }
}

// Sets an environment variable for one scope, or removes it (nullopt).
class ScopedEnvironment {
 public:
  // Keeps only the pointer to the name, so the name must outlive the object; the string literals
  // used below do.
  ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied before the change, since setenv or unsetenv may invalidate what
    // getenv returned. A variable that was not set leaves old_ empty, which differs from one set
    // to "".
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  // An empty old_ removes the variable again instead of leaving it set to "".
  ~ScopedEnvironment() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

Streams Window() {
  Streams streams;
  streams.program = SORVEL_WINDOW;
  return streams;
}

TEST(WindowCommandLine, HelpAndVersionAnswerWithoutADisplay) {
  const TempDir dir;
  // With both display variables and the platform choice removed, an answer cannot depend on a
  // display found through them.
  const ScopedEnvironment display("DISPLAY", std::nullopt);
  const ScopedEnvironment wayland("WAYLAND_DISPLAY", std::nullopt);
  const ScopedEnvironment platform("QT_QPA_PLATFORM", std::nullopt);
  const std::pair<std::string, std::string> rows[] = {
      {"--help", "Usage: sorvel [FILE]\n"},
      {"-h", "Usage: sorvel [FILE]\n"},
      {"--version", "sorvel " SORVEL_PROJECT_VERSION "\n"},
      {"-V", "sorvel " SORVEL_PROJECT_VERSION "\n"},
  };
  for (const auto& [option, start] : rows) {
    const ToolResult result = RunTool({option}, "", Window());
    EXPECT_EQ(result.status, 0) << option << ": " << result.err;
    // Only the start is compared, because the help goes on after its usage line.
    EXPECT_EQ(result.out.substr(0, start.size()), start) << option;
    EXPECT_EQ(result.err, "") << option;
  }
  EXPECT_NE(RunTool({"--help"}, "", Window()).out.find("-V, --version"), std::string::npos);
}

TEST(WindowCommandLine, WrongUsageEndsWithStatusTwoBeforeAnyWindow) {
  const TempDir dir;
  const ScopedEnvironment platform("QT_QPA_PLATFORM", "offscreen");
  // In the last row the error names "-x", so "-platform offscreen" before it must pass as known.
  const std::pair<std::vector<std::string>, std::string> rows[] = {
      {{"--bogus"}, "sorvel: unrecognized option '--bogus'\n"},
      {{"a.txt", "b.txt"}, "sorvel: one FILE at most, not 2\n"},
      {{"-platform", "offscreen", "-x"}, "sorvel: unrecognized option '-x'\n"},
  };
  for (const auto& [arguments, message] : rows) {
    const ToolResult result = RunTool(arguments, "", Window());
    EXPECT_EQ(result.status, 2) << message;
    // Searched for rather than compared whole, so other text on standard error does not fail the
    // row.
    EXPECT_NE(result.err.find(message + "Try 'sorvel --help' for more information.\n"),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(FileExists("textout.txt"));
  }
}

}  // namespace

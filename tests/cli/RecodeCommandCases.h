// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "CaseTable.h"
#include "RecodeTexts.h"
#include "TempDir.h"

// A run of the tool and what it gives. RecodeCommandTest.cpp holds the test
// that runs each case; the tables of cases are in the files of their themes.
struct ToolCase : NamedCase<ToolCase> {
  std::vector<std::string> args;
  std::string stdinBytes;
  int status;
  std::string out;                // standard output, or the file "out.txt" when -o out.txt is given
  std::string err;                // all of standard error
  bool throughNamedPipe = false;  // stdinBytes go into "pipe.txt" instead
  std::vector<std::string> environment = {};  // over the C locale of every run
};

inline constexpr bool kThroughNamedPipe = true;

inline const std::string kTry = "Try 'sorvel-recode --help' for more information.\n";
inline const std::string kEarlierOutput = "an earlier and longer output";

// 65536 pairs x -> y, then one more that maps a.
inline std::string OverCapacityTable() {
  std::string table = "65537\r\n";
  for (int i = 0; i < 65536; ++i) table += "xy\r\n";
  return table + "ab\r\n";
}

// The files that the cases name.
class RecodeCommand : public CaseTest<ToolCase> {
 protected:
  void SetUp() override {
    WriteFileBytes("tab.txt", kSampleTable);
    WriteFileBytes("repeat.txt", "2\r\naX\r\naY\r\n");
    WriteFileBytes("bad.txt", "many\r\nab\r\n");
    WriteFileBytes("lf.txt", "2\nab\nbc\n");
    WriteFileBytes("over.txt", OverCapacityTable());
    WriteFileBytes("in.txt", "abcx\r\n\xe0");
    WriteFileBytes("second.txt", "bb");
    WriteFileBytes("cut.txt",
                   "ab\x1a"
                   "ab");
    WriteFileBytes("out.txt", kEarlierOutput);
    WriteFileBytes("two,parts.txt", "1\r\nab\r\n");  // a table whose name holds a comma
    WriteFileBytes("to26.txt", "1\r\na\x1a\r\n");
    WriteFileBytes("cp866_to_cp1251", "1\r\nab\r\n");       // a local file of an installed name
    std::filesystem::create_directory("cp1251_to_koi8-r");  // a local folder of one
  }
};

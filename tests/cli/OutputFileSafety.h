// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of the tool's output file share: starting the tool as an
// ordinary user or as root, with its standard streams one folder up.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "CaseTable.h"
#include "Privileges.h"
#include "TempDir.h"
#include "UserHome.h"
#include "UserProgram.h"

namespace output_file {

namespace fs = std::filesystem;

namespace fs = std::filesystem;

struct Run {
  std::vector<std::string> args;
  std::string input;
  uid_t user = 0;
  std::vector<int> closed;  // standard descriptors closed before the start
};

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs `program` in the current folder; its standard streams are files one
// folder up, out of the way of the files under test.
inline pid_t Start(const char* program, const Run& run, int inputFd = -1) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = inputFd >= 0 ? inputFd : open("../.stdin", O_RDONLY);
    const int out = open("../.stdout", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err = open("../.stderr", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (int fd : run.closed) close(fd);
    const rlimit noCoreFile{0, 0};
    setrlimit(RLIMIT_CORE, &noCoreFile);
    if (run.user != 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kNogroup) != 0 || setuid(run.user) != 0)) {
      _exit(126);
    }
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program, argv.data());
    _exit(127);
  }
  return pid;
}

inline Result Finish(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  Result result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFileBytes("../.stdout");
  result.err = ReadFileBytes("../.stderr");
  return result;
}

inline Result RunTool(const char* program, const Run& run) {
  WriteFileBytes("../.stdin", run.input);
  return Finish(Start(program, run));
}

inline const std::string kTable = "2\r\nab\r\nba\r\n";

// Whether process `pid` has a handler of its own for every signal that must
// remove its temporary files (SigCgt of /proc/PID/status).
inline bool CatchesCleanupSignals(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ, SIGUSR1, SIGUSR2, SIGALRM, SIGPWR,
                       SIGVTALRM, SIGPIPE}) {
      if (!(caught & (1ull << (signal - 1)))) return false;
    }
    return true;
  }
  return false;
}
constexpr uid_t kUser = kNobody;
constexpr gid_t kGroup = kNogroup;

class OutputFileSafety : public UserHome {
 protected:
  void SetUp() override {
    UserHome::SetUp();
    WriteFileBytes("T", kTable);
    userTool_ = CopyForUser(SORVEL_RECODE, dir_.path() / "programs", kUser, kGroup);
  }

  // The tool that `user` starts: root's is the build's own.
  const char* Tool(uid_t user) const { return user == 0 ? SORVEL_RECODE : userTool_.path.c_str(); }

  UserProgram userTool_;
};

}  // namespace output_file

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolRunner.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "TempDir.h"

const char* const kRecodeTool = SORVEL_RECODE;

namespace {

// Writes `bytes` into the named pipe "pipe.txt" for one reader, then closes it.
class PipeWriter {
 public:
  explicit PipeWriter(std::string bytes) {
    unlink("pipe.txt");
    mkfifo("pipe.txt", 0600);
    thread_ = std::thread([bytes = std::move(bytes)] {
      const int fd = open("pipe.txt", O_WRONLY);
      [[maybe_unused]] const ssize_t written = write(fd, bytes.data(), bytes.size());
      close(fd);
    });
  }
  // A reader that never came is stood in for, so the writer ends.
  ~PipeWriter() {
    const int reader = open("pipe.txt", O_RDONLY | O_NONBLOCK);
    thread_.join();
    close(reader);
  }

 private:
  std::thread thread_;
};

// The locale of a run: C, then what the test asks for.
void SetEnvironment(const std::vector<std::string>& entries) {
  std::vector<std::string> names;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name == "LANG" || name == "LANGUAGE" || name.starts_with("LC_")) names.push_back(name);
  }
  for (const std::string& name : names) unsetenv(name.c_str());
  setenv("LC_ALL", "C", 1);
  for (const std::string& entry : entries) {
    const std::size_t eq = entry.find('=');
    setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
  }
}

// A terminal for the tool's standard output, its line discipline raw so that
// the bytes come back as written.
// Its slave stays open here until the tool has ended, so that reading never
// finds it closed before the tool has opened it.
struct Terminal {
  int master = -1;
  int slaveHeld = -1;
  std::string slave;
  Terminal() {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    grantpt(master);
    unlockpt(master);
    slave = ptsname(master);
    termios raw{};
    slaveHeld = open(slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    tcgetattr(slaveHeld, &raw);
    cfmakeraw(&raw);
    tcsetattr(slaveHeld, TCSANOW, &raw);
  }
  ~Terminal() {
    close(slaveHeld);
    close(master);
  }
  void Release() {
    close(slaveHeld);
    slaveHeld = -1;
  }
  // Everything written until the last writer is gone.
  std::string ReadAll() const {
    std::string text;
    char block[4096];
    for (ssize_t n; (n = read(master, block, sizeof block)) > 0;) text.append(block, n);
    return text;
  }
};

}  // namespace

ToolResult RunTool(const std::vector<std::string>& args, const std::string& stdinBytes,
                   const Streams& streams) {
  std::optional<PipeWriter> pipe;
  if (streams.namedPipe) {
    pipe.emplace(stdinBytes);
    WriteFileBytes(".stdin", "");
  } else if (streams.stdinPath == ".stdin") {
    WriteFileBytes(".stdin", stdinBytes);
  }
  std::optional<Terminal> terminal;
  if (streams.stdoutTerminal) terminal.emplace();
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(streams.stdinPath.c_str(), O_RDONLY);
    if (streams.stdinAtEnd) lseek(in, 0, SEEK_END);
    const int outFlags =
        streams.stdoutFlags == O_RDWR ? O_RDWR : O_WRONLY | O_CREAT | streams.stdoutFlags;
    const int out = terminal ? open(terminal->slave.c_str(), O_RDWR | O_NOCTTY)
                             : open(streams.stdoutPath.c_str(), outFlags, 0600);
    const int err = open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    alarm(60);
    const rlimit fileSize{64 << 20, 64 << 20};
    setrlimit(RLIMIT_FSIZE, &fileSize);
    SetEnvironment(streams.environment);
    std::vector<char*> argv{const_cast<char*>(streams.program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(streams.program.c_str(), argv.data());
    _exit(127);
  }
  ToolResult result;
  // The terminal holds little: it is read while the tool writes.
  std::thread reader;
  if (terminal) reader = std::thread([&] { result.out = terminal->ReadAll(); });
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  result.peakMemoryKiB = usage.ru_maxrss;
  if (terminal) {
    terminal->Release();
    reader.join();
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (streams.stdoutPath == ".stdout" && !terminal) result.out = ReadFileBytes(".stdout");
  result.err = ReadFileBytes(".stderr");
  return result;
}

ToolResult RunTool(const std::vector<std::string>& args, const std::string& stdinBytes,
                   const std::string& stdoutPath) {
  return RunTool(args, stdinBytes, Streams{.stdoutPath = stdoutPath});
}

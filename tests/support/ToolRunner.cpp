#include "ToolRunner.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(streams.stdinPath.c_str(), O_RDONLY);
    if (streams.stdinAtEnd) lseek(in, 0, SEEK_END);
    const int outFlags =
        streams.stdoutFlags == O_RDWR ? O_RDWR : O_WRONLY | O_CREAT | streams.stdoutFlags;
    const int out = open(streams.stdoutPath.c_str(), outFlags, 0600);
    const int err = open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    alarm(60);
    const rlimit fileSize{64 << 20, 64 << 20};
    setrlimit(RLIMIT_FSIZE, &fileSize);
    std::vector<char*> argv{const_cast<char*>(streams.program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(streams.program.c_str(), argv.data());
    _exit(127);
  }
  ToolResult result;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  result.peakMemoryKiB = usage.ru_maxrss;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (streams.stdoutPath == ".stdout") result.out = ReadFileBytes(".stdout");
  result.err = ReadFileBytes(".stderr");
  return result;
}

ToolResult RunTool(const std::vector<std::string>& args, const std::string& stdinBytes,
                   const std::string& stdoutPath) {
  return RunTool(args, stdinBytes, Streams{.stdoutPath = stdoutPath});
}

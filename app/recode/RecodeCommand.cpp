/*
 * Runs the command line tool: parses the options, loads the substitution table, then either prints
 * the table's pairs or passes the input through it to the output. The table is loaded before any
 * input or output is opened, so a bad table leaves both alone. Library failures carry no file
 * name; AboutFile adds it, and the source and sink wrappers do so for reads and writes made deep
 * inside RecodeStream. RunRecodeCommand turns these named failures into one line on standard error
 * and an exit status.
 */
#include "RecodeCommand.h"

#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "Descriptor.h"
#include "Failure.h"
#include "FileReplacement.h"
#include "RecodeStream.h"
#include "StandardDescriptors.h"
#include "TableLoader.h"

namespace {

constexpr const char* kProgram = "sorvel-recode";
constexpr const char* kVersion = "2.2.0";

constexpr const char* kUsage =
    "Usage: sorvel-recode [-t TABLE] [-o OUTPUT] [INPUT]\n"
    "       sorvel-recode [-t TABLE] --show-table\n"
    "Maps every byte of INPUT through the substitution table and writes OUTPUT.\n"
    "INPUT and OUTPUT are standard input and output when absent or \"-\".\n"
    "The input ends at its first byte 26 (Ctrl+Z).\n"
    "\n"
    "  -t, --table TABLE  the table file (default: tab.txt in the current folder)\n"
    "  -o, --output FILE  the output, replaced whole; may be the INPUT file\n"
    "      --show-table   write the table's pairs as the main window lists them\n"
    "      --help         show this help\n"
    "      --version      show the version\n";

// The defaults are what applies when an option is absent; "-" stands for the standard stream in
// input and output, but gets no such treatment in table.
struct Options {
  std::string table = "tab.txt";
  std::string input = "-";
  std::string output = "-";
  bool showTable = false;
};

enum class Parsed { kRun, kHelp, kVersion, kUsageError };

// Fills in options and prints its own message on wrong usage; the caller adds the usage text.
// --help and --version return at once, so whatever follows them is not examined.
Parsed ParseOptions(int argc, char** argv, Options& options) {
  // Long options without a letter start at 256, above any character code, so they cannot collide
  // with 't', 'o' or ':'. Inside this function kVersion is this number, not the version string
  // above.
  enum { kShowTable = 256, kHelp, kVersion };
  static const option longOptions[] = {
      {"table", required_argument, nullptr, 't'},       {"output", required_argument, nullptr, 'o'},
      {"show-table", no_argument, nullptr, kShowTable}, {"help", no_argument, nullptr, kHelp},
      {"version", no_argument, nullptr, kVersion},      {nullptr, 0, nullptr, 0}};
  optind = 1;
  // Silences getopt's own messages; the leading ':' in the option string makes a missing argument
  // come back as ':' rather than as an unknown option.
  opterr = 0;
  for (int c; (c = getopt_long(argc, argv, ":t:o:", longOptions, nullptr)) != -1;) {
    switch (c) {
      case 't':
        options.table = optarg;
        break;
      case 'o':
        options.output = optarg;
        break;
      case kShowTable:
        options.showTable = true;
        break;
      case kHelp:
        return Parsed::kHelp;
      case kVersion:
        return Parsed::kVersion;
      case ':':
        std::fprintf(stderr, "%s: %s needs an argument\n", kProgram, argv[optind - 1]);
        return Parsed::kUsageError;
      default:
        std::fprintf(stderr, "%s: unknown option %s\n", kProgram, argv[optind - 1]);
        return Parsed::kUsageError;
    }
  }
  // getopt_long has stopped at the first operand, so the rest of argv is operands: with argc 5 and
  // optind 4 there is one.
  const int operands = argc - optind;
  if (operands > 1 || (options.showTable && operands > 0)) {
    std::fprintf(stderr, "%s: %s\n", kProgram, "one INPUT at most, none with --show-table");
    return Parsed::kUsageError;
  }
  if (operands == 1) options.input = argv[optind];
  return Parsed::kRun;
}

// A failure that concerns one named file.
struct FileFailure {
  std::string name;
  std::string text;
};

// Only sorvel::Failure is translated. A FileFailure thrown inside passes through unchanged, so the
// innermost name is the one reported.
template <class Action>
void AboutFile(const std::string& name, Action&& action) {
  try {
    action();
  } catch (const sorvel::Failure& failure) {
    throw FileFailure{name, failure.what()};
  }
}

// Compares device and inode, so another path or a hard link to the same file is recognised. An
// output that does not exist yet gives false.
bool SameFile(int fd, const std::string& path) {
  struct stat a {
  }, b{};
  return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

// Passes reads on, naming the input in their failures.
class InputSource : public sorvel::ByteSource {
 public:
  // The source is held by reference and must outlive this object; the name is the wrapper's own.
  InputSource(sorvel::ByteSource& source, std::string name)
      : source_(source), name_(std::move(name)) {}
  std::size_t Read(std::span<std::uint8_t> dst) override {
    std::size_t n = 0;
    AboutFile(name_, [&] { n = source_.Read(dst); });
    return n;
  }

 private:
  sorvel::ByteSource& source_;
  std::string name_;
};

// Passes writes on, naming the output in their failures.
class OutputSink : public sorvel::ByteSink {
 public:
  // Holds the sink by reference, so in Recode the sink is declared first and outlives it.
  OutputSink(sorvel::ByteSink& sink, std::string name) : sink_(sink), name_(std::move(name)) {}
  void Write(std::span<const std::uint8_t> bytes) override {
    AboutFile(name_, [&] { sink_.Write(bytes); });
  }

 private:
  sorvel::ByteSink& sink_;
  std::string name_;
};

// A standard stream that was closed when the program started is reported, not
// read or written as the /dev/null that holds its place.
void RefuseClosedStandardStream(int fd, const char* name) {
  if (sorvel::WasClosedAtStart(fd)) AboutFile(name, [] { sorvel::ThrowErrno(EBADF); });
}

// The input is opened before anything is done about the output, so an input that cannot be opened
// leaves an existing output file as it was.
void Recode(const Options& options, const sorvel::SubstitutionTable& table) {
  if (options.input == "-") RefuseClosedStandardStream(STDIN_FILENO, "standard input");
  if (options.output == "-") RefuseClosedStandardStream(STDOUT_FILENO, "standard output");
  sorvel::UniqueFd inputFile;
  if (options.input != "-") {
    AboutFile(options.input, [&] { inputFile = sorvel::OpenFile(options.input, O_RDONLY); });
  }
  const int inputFd = options.input == "-" ? STDIN_FILENO : inputFile.get();
  sorvel::FdSource inputReader(inputFd);
  InputSource input(inputReader, options.input == "-" ? "standard input" : options.input);

  if (options.output == "-") {
    // Written as it is converted: a failure midway leaves what was already sent, unlike the file
    // output below.
    sorvel::FdSink standardOutput(STDOUT_FILENO);
    OutputSink output(standardOutput, "standard output");
    sorvel::RecodeStream(input, output, table);
    return;
  }
  // The input may be the output: it is read whole before the new file takes its
  // place, and then the old file is the only copy of the data until the new one
  // is on the disk.
  const sorvel::WriteRules rules{.syncToDisk = SameFile(inputFd, options.output),
                                 .mayWriteToPipe = true};
  std::unique_ptr<sorvel::FileReplacement> file;
  AboutFile(options.output,
            [&] { file = std::make_unique<sorvel::FileReplacement>(options.output, rules); });
  OutputSink output(*file, options.output);
  sorvel::RecodeStream(input, output, table);
  // Reached only when the whole stream has been converted; a failed read or write throws past it,
  // and nothing is committed.
  AboutFile(options.output, [&] { file->Commit(); });
}

void ShowTable(const std::string& displayText) {
  RefuseClosedStandardStream(STDOUT_FILENO, "standard output");
  sorvel::FdSink standardOutput(STDOUT_FILENO);
  OutputSink(standardOutput, "standard output")
      .Write({reinterpret_cast<const std::uint8_t*>(displayText.data()), displayText.size()});
}

}  // namespace

// Returns 0 on success, 1 on a failure and 2 on wrong usage.
int RunRecodeCommand(int argc, char** argv) {
  Options options;
  switch (ParseOptions(argc, argv, options)) {
    case Parsed::kHelp:
      std::fputs(kUsage, stdout);
      // Output to a file or pipe is buffered, so a full disk may show only at the flush; its
      // result decides the status.
      return std::fflush(stdout) == 0 ? 0 : 1;
    case Parsed::kVersion:
      std::printf("%s %s\n", kProgram, kVersion);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case Parsed::kUsageError:
      std::fputs(kUsage, stderr);
      return 2;
    case Parsed::kRun:
      break;
  }
  try {
    auto table = std::make_unique<sorvel::SubstitutionTable>();
    std::string displayText;
    // Loading yields the table and its listing together; --show-table uses only the listing, a
    // conversion only the table.
    AboutFile(options.table,
              [&] { sorvel::LoadSubstitutionTableFile(options.table, *table, displayText); });
    if (options.showTable) {
      ShowTable(displayText);
    } else {
      Recode(options, *table);
    }
  } catch (const FileFailure& failure) {
    std::fprintf(stderr, "%s: %s: %s\n", kProgram, failure.name.c_str(), failure.text.c_str());
    return 1;
  }
  return 0;
}

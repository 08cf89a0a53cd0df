// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileConversion.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "InputChain.h"
#include "Messages.h"
#include "StandardStreams.h"
#include "ToolFailure.h"
#include "files/FileReplacement.h"
#include "files/PipeSize.h"
#include "io/Descriptor.h"
#include "recode/Conversion.h"

namespace sorvel::recode {
namespace {

bool SameFile(const std::string& input, const std::string& output) {
  struct stat a {
  }, b{};
  return InputChain::StatOf(input, a) && ::stat(output.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

bool IsOneOf(const std::vector<std::string>& inputs, const std::string& output) {
  if (inputs.empty()) return SameFile("-", output);
  for (const std::string& input : inputs) {
    if (SameFile(input, output)) return true;
  }
  return false;
}

// Passes writes on, naming the output in their failures.
class NamedSink : public ByteSink {
 public:
  NamedSink(ByteSink& sink, std::string name) : sink_(sink), name_(std::move(name)) {}
  void Write(std::span<const std::uint8_t> bytes) override {
    AboutFile(name_, [&] { sink_.Write(bytes); });
  }
  bool ToCharacterDevice() const override { return sink_.ToCharacterDevice(); }

 private:
  ByteSink& sink_;
  std::string name_;
};

// `replacedInput`: the output file, when it is one of the inputs; what followed
// the cut is then gone from it.
void WarnAboutCut(const InputChain& input, std::optional<std::uint64_t> cut,
                  const std::string& replacedInput = "") {
  if (!cut) return;
  const InputChain::Place place = input.Locate(*cut);
  std::string text =
      Format(_("byte 26 (Ctrl+Z) at offset %llu ends the input; nothing after it is converted"),
             static_cast<unsigned long long>(place.offset));
  if (!replacedInput.empty()) {
    text += Format(_(", and the bytes after it are not in %s, which was also an input"),
                   replacedInput.c_str());
  }
  Warn(place.input, text);
}

}  // namespace

bool ConvertFiles(const std::vector<std::string>& inputs, const std::string& output,
                  const std::vector<const SubstitutionTable*>& tables) {
  InputChain input(inputs, output == "-");
  return ConvertFiles(input, input, inputs, output, tables);
}

bool ConvertFiles(InputChain& chain, ByteSource& input, const std::vector<std::string>& inputs,
                  const std::string& output, const std::vector<const SubstitutionTable*>& tables) {
  return ConvertFiles(chain, input, inputs, output, [&](ByteSource& from, ByteSink& into) {
    return Convert(from, into, tables);
  });
}

bool ConvertFiles(InputChain& chain, ByteSource& input, const std::vector<std::string>& inputs,
                  const std::string& output, const Converter& convert) {
  if (output == "-") {
    RefuseClosedStandardOutput();
    EnlargePipe(STDOUT_FILENO);
    FdSink standardOutput(STDOUT_FILENO);
    NamedSink sink(standardOutput, StandardOutputName());
    WarnAboutCut(chain, convert(input, sink));
    return !chain.failed();
  }
  // An input may be the output: it is read whole before the new file takes its
  // place, and then the old file is the only copy of the data until the new one
  // is on the disk.
  const bool outputIsAnInput = IsOneOf(inputs, output);
  const WriteRules rules{.syncToDisk = outputIsAnInput,
                         .mayWriteToPipeSocketOrBlockDevice = true,
                         .mayWaitForLock = true};
  std::unique_ptr<FileReplacement> file;
  AboutFile(output, [&] { file = std::make_unique<FileReplacement>(output, rules); });
  if (!outputIsAnInput) file->ForgetOldContent();
  NamedSink sink(*file, output);
  WarnAboutCut(chain, convert(input, sink), outputIsAnInput ? output : "");
  if (chain.failed()) return false;
  AboutFile(output, [&] { file->Commit(); });
  if (!file->leftover().empty()) {
    Warn(output, Format(_("written, but its staged copy %s could not be removed"),
                        file->leftover().c_str()));
  }
  return true;
}

}  // namespace sorvel::recode

// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/EditorRun.h"

#include "files/FileReplacement.h"
#include "files/WorkFile.h"
#include "io/Descriptor.h"
#include "io/Failure.h"
#include "recode/Conversion.h"
#include "run/EditorText.h"

namespace sorvel {
namespace {

// Runs one conversion of the editor's text: the text goes into a work file, which is rewound and
// converted through the table into a replacement for the output file, and the result is read back
// into the editor. The run button shows the busy caption meanwhile, and a failure on the way puts
// the former caption back as the stack unwinds.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Until dismissed, gives the run button back the caption it had before.
class CaptionRestorer {
 public:
  explicit CaptionRestorer(RunHost& host) : host_(host), caption_(host.RunButtonCaption()) {}
  ~CaptionRestorer() {
    if (armed_) host_.SetRunButtonCaption(caption_);
  }
  void Dismiss() { armed_ = false; }

 private:
  RunHost& host_;
  std::string caption_;
  bool armed_ = true;
};

void WriteWorkFile(WorkFile& work, const std::string& text) {
  try {
    WriteAll(work.fd(), Bytes(text));
  } catch (const IoError&) {
    throw StreamWriteError();
  }
}

}  // namespace

void RecodeEditorText(RunHost& host, const SubstitutionTable& table) {
  CaptionRestorer restorer(host);
  host.SetRunButtonCaption(kBusyCaption);

  WorkFile work;
  WriteWorkFile(work, host.EditorText());
  work.Rewind();

  const std::string outputName = host.OutputFileName();
  if (outputName.empty()) throw IoError(kIoFileNotAssigned);
  {
    FileReplacement output(outputName);
    FdSource input(work.fd());
    const SubstitutionTable* chain[] = {&table};
    Convert(input, output, chain);
    // The output has to be committed before it is read back by name below.
    output.Commit();
  }

  host.SetStatusText(kCompletedStatus);
  host.SetRunButtonCaption(kIdleCaption);
  // The conversion is done: if reading the file back fails, the idle caption stays.
  restorer.Dismiss();
  const std::string shownName = host.OutputFileName();
  host.SetEditorText(ReadEditorTextFile(shownName));
  work.Remove();
}

}  // namespace sorvel

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "table/SubstitutionTable.h"

namespace sorvel {

// What the run reads and writes of the window that starts it. Texts are bytes:
// the editor text in the editor's 8-bit character set, captions in UTF-8, the
// output name as the file system takes it.
class RunHost {
 public:
  virtual ~RunHost() = default;
  virtual std::string EditorText() const = 0;
  virtual void SetEditorText(const std::string& bytes) = 0;
  virtual std::string OutputFileName() const = 0;
  virtual std::string RunButtonCaption() const = 0;
  // Shown at once: the run blocks the event loop.
  virtual void SetRunButtonCaption(const std::string& caption) = 0;
  virtual void SetStatusText(const std::string& text) = 0;
};

inline constexpr const char* kBusyCaption = "Подождите...";
inline constexpr const char* kIdleCaption = "Редактировать";
inline constexpr const char* kCompletedStatus = "Редактирование завершено.";

// Maps the editor text through the table into the output file named by the
// host, then shows that file in the editor. Throws the failure of the step
// that failed; the work file is gone either way.
void RecodeEditorText(RunHost& host, const SubstitutionTable& table);

}  // namespace sorvel

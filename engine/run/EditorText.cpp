// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/EditorText.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <optional>

#include "files/FileReplacement.h"
#include "io/Descriptor.h"
#include "io/Failure.h"
#include "io/PageBuffer.h"

namespace sorvel {
namespace {

// Turns a file into the text the editor shows, and writes the editor's bytes to a file. Reading
// checks the file's kind and size, then passes its blocks through EditorLineEnds, which carries a
// CR at the end of one block into the next; Finish has to follow the last block to give out a CR
// still waiting. Writing reports a failure by its step, creating the file or filling it.
constexpr std::size_t kReadBlock = std::size_t{1} << 20;

// Lone CR and lone LF become CR LF, across block ends; a byte 0 ends the text.
class EditorLineEnds {
 public:
  // Appends the normalised block to `out`; false once a byte 0 ended the text.
  bool Feed(const char* data, std::size_t size, std::string& out);
  void Finish(std::string& out);

 private:
  bool pendingCr_ = false;
  bool ended_ = false;
};

bool EditorLineEnds::Feed(const char* data, std::size_t size, std::string& out) {
  for (std::size_t i = 0; i < size && !ended_; ++i) {
    const char c = data[i];
    if (c == '\n') {
      out += "\r\n";
      pendingCr_ = false;
      continue;
    }
    // No LF followed the waiting CR, so it was a lone one. In "a\r\rb" the second CR gives out the
    // first and then waits itself, which makes "a\r\n\r\nb".
    if (pendingCr_) out += "\r\n";
    pendingCr_ = c == '\r';
    if (c == '\0') {
      ended_ = true;
    } else if (!pendingCr_) {
      out.push_back(c);
    }
  }
  return !ended_;
}

void EditorLineEnds::Finish(std::string& out) {
  if (pendingCr_) out += "\r\n";
  pendingCr_ = false;
}

}  // namespace

std::string ReadEditorTextFile(const std::string& path) {
  UniqueFd fd;
  struct stat st {};
  try {
    // Without O_NONBLOCK the open itself would wait on a pipe that has no writer, before its kind
    // could be checked.
    fd = OpenFile(path, O_RDONLY | O_NONBLOCK);
    ClearNonBlocking(fd.get());
  } catch (const IoError&) {
    throw CannotOpenFile(path);
  }
  // A pipe would keep the window waiting for a writer.
  if (::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode) || IsPipe(st.st_mode)) {
    throw CannotOpenFile(path);
  }
  if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > kMemoCapacity) {
    throw TextExceedsMemoCapacity();
  }

  std::string text;
  if (S_ISREG(st.st_mode)) text.reserve(static_cast<std::size_t>(st.st_size));
  EditorLineEnds lineEnds;
  PageBuffer buffer(kReadBlock);
  for (;;) {
    const std::size_t n = ReadSome(fd.get(), buffer.span());
    if (n == 0 || !lineEnds.Feed(reinterpret_cast<const char*>(buffer.span().data()), n, text))
      break;
    // Line ends can double the text: 40 MiB of lone LFs pass the size check above but would grow
    // to 80 MiB.
    if (text.size() > kMemoCapacity) throw TextExceedsMemoCapacity();
  }
  lineEnds.Finish(text);
  // A block with a byte 0 leaves the loop before its check, and Finish may add two bytes.
  if (text.size() > kMemoCapacity) throw TextExceedsMemoCapacity();
  return text;
}

void WriteEditorTextFile(const std::string& path, const std::string& text) {
  std::optional<FileReplacement> file;
  try {
    file.emplace(path);
  } catch (const IoError&) {
    throw CannotCreateFile(path);
  }
  try {
    file->Write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    file->Commit();
  } catch (const IoError& e) {
    if (e.keptCopy().empty()) throw StreamWriteError();
    throw Failure(std::string(StreamWriteError().what()) + "; " + KeptCopyText(e.keptCopy()));
  }
}

}  // namespace sorvel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/TableLoader.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <limits>

#include "io/Descriptor.h"
#include "io/Failure.h"
#include "table/TableTextReader.h"

namespace sorvel {
namespace {

// The hidden field cannot hold a byte 0: its text ends before one.
void AppendDisplayEntry(std::string& text, std::uint8_t source, std::uint8_t target) {
  const char entry[] = {static_cast<char>(source), '-', static_cast<char>(target), ' '};
  const std::string_view piece(entry, sizeof entry);
  // Without a byte 0, find gives npos and the whole piece is taken. A target of 0 leaves only the
  // source and "-", a source of 0 nothing.
  text.append(piece.substr(0, piece.find('\0')));
}

}  // namespace

std::string TableStreamTooLongText() {
  return "The table file is no regular file and holds more than " +
         std::to_string(kTableStreamLimit >> 20) + " MiB";
}

std::string TableOverCapacityText(std::int64_t count) {
  return "The table has " + std::to_string(count) + " entries; only the first " +
         std::to_string(kTableCapacity) + " are used";
}

void LoadSubstitutionTable(ByteSource& source, SubstitutionTable& table, std::string& displayText) {
  table.Clear();
  displayText.clear();
  TableTextReader reader(source);
  const std::optional<std::int32_t> count = reader.ReadInteger();
  // Passes over the rest of the count's line, so that the first pair is read from the line after
  // it.
  reader.SkipLine();
  if (!count) throw IoError(kIoInvalidNumericInput);

  // A larger count would run past the arrays; it is cut and the user told.
  table.EntryCount = std::min(*count, kTableCapacity);
  displayText = " ";
  // A negative count stays as read: the loop does not run, and StoredEntries gives 0.
  for (std::int32_t i = 1; i <= table.EntryCount; ++i) {
    table.SourceChars[i] = reader.ReadByte();
    table.TargetChars[i] = reader.ReadByte();
    reader.SkipLine();
    AppendDisplayEntry(displayText, table.SourceChars[i], table.TargetChars[i]);
  }
  // Thrown last, so that a caller who catches it has the first 65536 pairs in the table and the
  // text.
  if (*count > kTableCapacity) throw TableOverCapacity(TableOverCapacityText(*count), *count);
}

// A stream that would never end (a device such as /dev/zero) is ended with a failure.
TableFileSource::TableFileSource(const std::string& path, bool mayWait)
    : fd_(OpenFile(path, O_RDONLY | (mayWait ? 0 : O_NONBLOCK))) {
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0) ThrowErrno(errno);
  if (!mayWait) {
    // The kind is known only after the open, which O_NONBLOCK kept from waiting.
    if (IsPipe(st.st_mode)) throw IoError(kIoInvalidFilename);
    ClearNonBlocking(fd_.get());
  }
  // A regular file ends by itself, so its limit is set out of reach.
  left_ = S_ISREG(st.st_mode) ? std::numeric_limits<std::uint64_t>::max() : kTableStreamLimit;
}

std::size_t TableFileSource::Read(std::span<std::uint8_t> dst) {
  const std::size_t n = ReadSome(fd_.get(), dst);
  // Compared before the subtraction, which would wrap below 0. A stream of exactly 256 MiB passes:
  // left_ reaches 0, and the read of 0 bytes at its end is not above it.
  if (n > left_) throw Failure(TableStreamTooLongText());
  left_ -= n;
  return n;
}

void LoadSubstitutionTableFile(const std::string& path, SubstitutionTable& table,
                               std::string& displayText, bool mayWait) {
  // Cleared before the open, so that a file that cannot be opened leaves both empty and not with
  // an earlier table.
  table.Clear();
  displayText.clear();
  TableFileSource file(path, mayWait);
  LoadSubstitutionTable(file, table, displayText);
}

}  // namespace sorvel

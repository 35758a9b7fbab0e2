// TextWriter: writes a text file line by line, every line ended by CR LF. A disk file is written
// in blocks of 512 bytes and keeps its old contents until the first block goes out or the writer
// is closed; then it is cut to length zero first. A device gets each line at once. Writers are
// opened through the FileTable, under a channel number.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "textio/file_system.h"
#include "textio/run_error.h"

namespace wadroll {

// The longest line a writer takes; a longer one raises "Illegal function call".
inline constexpr std::size_t kLongestWrittenLine = 32767;

class TextWriter {
 public:
  explicit TextWriter(int channel);

  void attach(std::unique_ptr<OpenFile> file);
  bool isOpen() const { return file_ != nullptr; }
  FileId id() const;

  void writeLine(std::string_view text);
  // Writes what waits in the buffer and releases the file. A failure closes the file first.
  void close();

 private:
  void flush(FailingOperation operation);
  void writeOut(const char* data, std::size_t size, FailingOperation operation);
  [[noreturn]] void failAndClose(ErrorNumber number, FailingOperation operation);

  int channel_;
  std::unique_ptr<OpenFile> file_;
  bool device_ = false;
  bool notYetCut_ = false;
  std::string pending_;  // a disk file's waiting block, or a device's line
};

}  // namespace wadroll

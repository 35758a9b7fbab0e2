// TextReader: reads a text file line by line. CR LF, a lone CR and a lone LF each end a line;
// zero bytes are dropped; on a disk file the first Ctrl-Z (byte 26) ends the data. Readers are
// opened through the FileTable, under a channel number.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "textio/file_system.h"
#include "textio/run_error.h"

namespace wadroll {

// The longest line a reader returns; a longer one raises "Illegal function call".
inline constexpr std::size_t kLongestLine = 32766;

class TextReader {
 public:
  explicit TextReader(int channel);

  // Starts reading `file` from its first byte. A device other than a terminal may then hand out
  // at most `deviceDataLimit` bytes (0: no limit); the read that takes more closes the file and
  // raises "Device I/O error".
  void attach(std::unique_ptr<OpenFile> file, std::size_t deviceDataLimit = 0);
  bool isOpen() const { return file_ != nullptr; }
  FileId id() const;

  // The next line, without its line end; the view holds until the next call. Raises "Input past
  // end of file" when no byte is left.
  std::string_view readLine();
  // True when no further line can be read. Consumes nothing.
  bool atEnd();
  void close();

 private:
  bool fill(FailingOperation operation);
  bool peek(char& byte, FailingOperation operation);
  [[noreturn]] void fail(ErrorNumber number, FailingOperation operation);

  int channel_;
  std::unique_ptr<OpenFile> file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t filled_ = 0;
  std::size_t next_ = 0;
  bool moreData_ = false;
  std::size_t deviceDataLimit_ = 0;
  std::size_t deviceDataRead_ = 0;
  // On a device the line feed after a carriage return is dropped when it comes, not waited for.
  bool dropLineFeed_ = false;
  std::string line_;
};

}  // namespace wadroll

// StandardError: the process's standard error, where a failure end writes its one-line note in
// the usual form of a Unix tool, and where a long listing shows its progress at a terminal.
// posix/standard_error.h is file descriptor 2; platform/testing/memory_streams.h collects the bytes for
// tests.
#pragma once

#include <string_view>

namespace wadroll {

class StandardError {
 public:
  virtual ~StandardError() = default;
  virtual bool isTerminal() const = 0;
  // Writes all of `bytes`, text in UTF-8. Failures are dropped: there is nowhere left to report
  // them.
  virtual void write(std::string_view bytes) = 0;
  // Writes text whose names are the classic form's file names, bytes in the code page that the
  // file system takes them in. The same as write except where a terminal is not written bytes:
  // a Windows console, written in UTF-16, converts them from the OEM code page.
  virtual void writeInNamesCodePage(std::string_view bytes) { write(bytes); }
};

}  // namespace wadroll

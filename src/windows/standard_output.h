// RealStandardOutput: the process's standard output handle. A console is written UTF-16 with
// WriteConsoleW, the program's UTF-8 converted, so that text in any script shows as it is
// whatever the console's code page; anything else (a pipe, a file, NUL) gets the bytes with
// WriteFile (the C runtime's text mode would turn every LF into CR LF). It is a terminal when
// it is a console, as GetConsoleMode tells: the NUL device, which the C runtime calls a
// terminal too, is none.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/standard_output.h"

namespace wadroll {

// Text written to one standard handle: UTF-16 to a console, the bytes as they are otherwise.
class StandardText {
 public:
  explicit StandardText(DWORD standardHandle);
  ~StandardText();
  StandardText(const StandardText&) = delete;
  StandardText& operator=(const StandardText&) = delete;

  bool isConsole() const { return console_; }
  // UTF-8. A character cut at the end waits for the rest, which the next piece brings.
  void writeUtf8(std::string_view utf8);
  // Bytes of the code page `codePage`.
  void writeInCodePage(std::string_view bytes, unsigned codePage);

 private:
  DWORD standardHandle_;
  bool console_;
  std::string cut_;  // the start of a UTF-8 character that the last piece ended in
};

class RealStandardOutput : public StandardOutput {
 public:
  RealStandardOutput();
  bool isTerminal() const override { return text_.isConsole(); }
  void write(std::string_view bytes) override;

 private:
  StandardText text_;
};

// Writes all of `bytes` to `handle`; gives up at the first failure, and when a stop has been
// asked for, so that the run can end at once.
void writeWhole(HANDLE handle, std::string_view bytes);

// Writes all of `text` to the console `handle` with WriteConsoleW, giving up as writeWhole does.
void writeWholeToConsole(HANDLE handle, std::wstring_view text);

}  // namespace wadroll

// RealStandardOutput: the process's standard output handle, written with WriteFile, byte for
// byte (the C runtime's text mode would turn every LF into CR LF). It is a terminal when it is
// a console, as GetConsoleMode tells: the NUL device, which the C runtime calls a terminal too,
// is none.
#pragma once

#include <windows.h>

#include <string_view>

#include "textio/standard_output.h"

namespace wadroll {

class RealStandardOutput : public StandardOutput {
 public:
  RealStandardOutput();
  bool isTerminal() const override { return terminal_; }
  void write(std::string_view bytes) override;

 private:
  bool terminal_;
};

// Writes all of `bytes` to `handle`; gives up at the first failure, and when a stop has been
// asked for, so that the run can end at once.
void writeWhole(HANDLE handle, std::string_view bytes);

}  // namespace wadroll

// RealStandardError: the process's standard error handle, written as standard output is
// (windows/standard_output.h): UTF-16 to a console, the bytes as they are to anything else. A
// classic failure note's names are bytes of the OEM code page, as the list file holds them and
// as they were opened, and are converted from there. Failures are dropped: there is nowhere
// left to report them.
#pragma once

#include <string_view>

#include "platform/standard_error.h"
#include "windows/standard_output.h"

namespace wadroll {

class RealStandardError : public StandardError {
 public:
  RealStandardError();
  bool isTerminal() const override { return text_.isConsole(); }
  void write(std::string_view bytes) override;
  void writeInNamesCodePage(std::string_view bytes) override;

 private:
  StandardText text_;
};

}  // namespace wadroll

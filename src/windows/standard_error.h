// RealStandardError: the process's standard error handle, written with WriteFile byte for
// byte; a terminal when it is a console. Failures are dropped: there is nowhere left to report
// them.
#pragma once

#include <string_view>

#include "textio/standard_error.h"

namespace wadroll {

class RealStandardError : public StandardError {
 public:
  RealStandardError();
  bool isTerminal() const override { return terminal_; }
  void write(std::string_view bytes) override;

 private:
  bool terminal_;
};

}  // namespace wadroll

// RealStandardError: file descriptor 2. Every write goes out whole, in as few system calls as
// the system takes; failures are dropped, since there is nowhere left to report them.
#pragma once

#include <string_view>

#include "platform/standard_error.h"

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

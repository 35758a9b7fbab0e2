// RealStandardOutput: file descriptor 1. Every write goes out whole, in as few system calls as
// the system takes; failures are dropped, since there is nowhere left to report them.
#pragma once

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

}  // namespace wadroll

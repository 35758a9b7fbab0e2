// RealStandardOutput: file descriptor 1. Every write goes out whole, in as few system calls as
// the system takes; failures are dropped, since there is nowhere left to report them.
#pragma once

#include <string_view>

#include "platform/standard_output.h"

namespace wadroll {

class RealStandardOutput : public StandardOutput {
 public:
  RealStandardOutput();
  bool isTerminal() const override { return terminal_; }
  void write(std::string_view bytes) override;

 private:
  bool terminal_;
};

// Writes all of `bytes` to descriptor `fd`. A write that a stop signal interrupts is given up,
// so that the run can end at once; failures are dropped.
void writeWhole(int fd, std::string_view bytes);

}  // namespace wadroll

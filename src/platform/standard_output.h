// StandardOutput: the process's standard output, where failure messages go and where the
// console writes when it drives a terminal. posix/standard_output.h is file descriptor 1;
// platform/testing/memory_streams.h collects the bytes for tests.
#pragma once

#include <string_view>

namespace wadroll {

class StandardOutput {
 public:
  virtual ~StandardOutput() = default;
  virtual bool isTerminal() const = 0;
  // Writes all of `bytes`, in as few system calls as the system allows. Failures are dropped:
  // there is nowhere left to report them.
  virtual void write(std::string_view bytes) = 0;
};

}  // namespace wadroll

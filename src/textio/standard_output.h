// StandardOutput: the process's standard output, where failure messages go and where the
// console writes when it drives a terminal. RealStandardOutput is file descriptor 1;
// MemoryStandardOutput collects the bytes for tests.
#pragma once

#include <string>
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

class MemoryStandardOutput : public StandardOutput {
 public:
  explicit MemoryStandardOutput(bool terminal = false) : terminal_(terminal) {}
  bool isTerminal() const override { return terminal_; }
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  const std::string& bytes() const { return bytes_; }

 private:
  bool terminal_;
  std::string bytes_;
};

}  // namespace wadroll

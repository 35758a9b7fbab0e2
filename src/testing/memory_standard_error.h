// MemoryStandardError: a StandardError for tests that keeps every byte written, and says it is a
// terminal when asked to.
#pragma once

#include <string>
#include <string_view>

#include "textio/standard_error.h"

namespace wadroll {

class MemoryStandardError : public StandardError {
 public:
  explicit MemoryStandardError(bool terminal = false) : terminal_(terminal) {}
  bool isTerminal() const override { return terminal_; }
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  const std::string& bytes() const { return bytes_; }

 private:
  bool terminal_;
  std::string bytes_;
};

}  // namespace wadroll

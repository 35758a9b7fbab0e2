// MemoryStandardOutput and MemoryStandardError: standard streams for tests that keep every byte
// written, and say they are a terminal when asked to.
#pragma once

#include <string>
#include <string_view>

#include "platform/standard_error.h"
#include "platform/standard_output.h"

namespace wadroll {

template <typename Stream>
class MemoryStream : public Stream {
 public:
  explicit MemoryStream(bool terminal = false) : terminal_(terminal) {}
  bool isTerminal() const override { return terminal_; }
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  const std::string& bytes() const { return bytes_; }

 private:
  bool terminal_;
  std::string bytes_;
};

using MemoryStandardOutput = MemoryStream<StandardOutput>;
using MemoryStandardError = MemoryStream<StandardError>;

}  // namespace wadroll

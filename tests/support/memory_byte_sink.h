// MemoryByteSink: a writer's output gathered in memory for tests, piece by piece, so that a
// test can also see that a writer hands each record over as it comes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "modern/writers/byte_sink.h"

namespace wadroll {

class MemoryByteSink : public ByteSink {
 public:
  void put(std::string_view bytes) override {
    bytes_ += bytes;
    ++puts_;
  }
  const std::string& bytes() const { return bytes_; }
  std::size_t puts() const { return puts_; }

 private:
  std::string bytes_;
  std::size_t puts_ = 0;
};

}  // namespace wadroll

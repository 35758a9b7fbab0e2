// StandardError: the process's standard error, where a failure end writes its one-line note in
// the usual form of a Unix tool. RealStandardError is file descriptor 2; MemoryStandardError
// collects the bytes for tests.
#pragma once

#include <string>
#include <string_view>

namespace wadroll {

class StandardError {
 public:
  virtual ~StandardError() = default;
  // Writes all of `bytes`. Failures are dropped: there is nowhere left to report them.
  virtual void write(std::string_view bytes) = 0;
};

class MemoryStandardError : public StandardError {
 public:
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace wadroll

// ByteSink: where a writer's bytes go. The run connects it to the output file's replacement or
// to standard output; the writers only ever hand it whole pieces of the output in order, so
// nothing below the run opens, prints or reads a file.
#pragma once

#include <string_view>

namespace wadroll {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Failures are the destination's own (an OutputFailure of the replacement, say) and pass
  // through the writers untouched.
  virtual void put(std::string_view bytes) = 0;
};

}  // namespace wadroll

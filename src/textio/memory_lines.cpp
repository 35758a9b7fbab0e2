#include "textio/memory_lines.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace wadroll {

bool MemoryLines::next(std::string_view& line) {
  if (next_ >= data_.size()) {
    return false;
  }
  start_ = next_;
  const char* const begin = data_.data() + start_;
  const std::size_t rest = data_.size() - start_;
  const void* cr = std::memchr(begin, '\r', rest);
  const void* lf = std::memchr(begin, '\n', cr ? static_cast<const char*>(cr) - begin : rest);
  const char* endAt = lf ? static_cast<const char*>(lf)
                         : (cr ? static_cast<const char*>(cr) : data_.data() + data_.size());
  end_ = static_cast<std::size_t>(endAt - data_.data());
  next_ = end_ + 1;
  if (end_ < data_.size() && data_[end_] == '\r' && next_ < data_.size() && data_[next_] == '\n') {
    ++next_;
  }
  ++number_;
  line = data_.substr(start_, end_ - start_);
  if (std::memchr(line.data(), '\0', line.size()) != nullptr) {
    withoutZeros_.clear();
    std::remove_copy(line.begin(), line.end(), std::back_inserter(withoutZeros_), '\0');
    line = withoutZeros_;
  }
  return true;
}

}  // namespace wadroll

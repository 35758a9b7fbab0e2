#include "text/memory_lines.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace wadroll {

bool MemoryLines::next(std::string_view& line) {
  if (next_ >= data_.size()) {
    return false;
  }
  start_ = next_;
  // The next CR, LF and zero byte are each searched for once and kept until a line passes
  // them, so that text of lone LFs (or lone CRs) is not searched to its end for the others at
  // every line: the cut takes time in proportion to the text.
  if (nextCr_ == kUnsearched || nextCr_ < start_) {
    nextCr_ = find('\r');
  }
  if (nextLf_ == kUnsearched || nextLf_ < start_) {
    nextLf_ = find('\n');
  }
  if (nextZero_ == kUnsearched || nextZero_ < start_) {
    nextZero_ = find('\0');
  }
  end_ = std::min(nextCr_, nextLf_);
  next_ = end_ + 1;
  if (end_ < data_.size() && data_[end_] == '\r' && next_ < data_.size() && data_[next_] == '\n') {
    ++next_;
  }
  ++number_;
  line = data_.substr(start_, end_ - start_);
  if (nextZero_ < end_) {
    withoutZeros_.clear();
    std::remove_copy(line.begin(), line.end(), std::back_inserter(withoutZeros_), '\0');
    line = withoutZeros_;
  }
  return true;
}

std::size_t MemoryLines::find(char byte) const {
  const void* found = std::memchr(data_.data() + start_, byte, data_.size() - start_);
  return found ? static_cast<std::size_t>(static_cast<const char*>(found) - data_.data())
               : data_.size();
}

}  // namespace wadroll

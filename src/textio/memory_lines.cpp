/*
 * Hands out a block of memory line by line, ending lines at CR LF, CR or LF and dropping zero
 * bytes.
 */
#include "textio/memory_lines.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace wadroll {

namespace {

// The offset of the first `c` in `data` at or after `from`, or the data's size.
std::size_t nextOf(std::string_view data, std::size_t from, char c) {
  const void* const found = std::memchr(data.data() + from, c, data.size() - from);
  return found ? static_cast<std::size_t>(static_cast<const char*>(found) - data.data())
               : data.size();
}

}  // namespace

bool MemoryLines::next(std::string_view& line) {
  if (next_ >= data_.size()) {
    return false;
  }
  start_ = next_;
  // An offset is searched again only once the line start has passed it, so text without any CR is
  // scanned for one once, not per line.
  if (!searched_ || nextCr_ < start_) {
    nextCr_ = nextOf(data_, start_, '\r');
  }
  if (!searched_ || nextLf_ < start_) {
    nextLf_ = nextOf(data_, start_, '\n');
  }
  if (!searched_ || nextZero_ < start_) {
    nextZero_ = nextOf(data_, start_, '\0');
  }
  searched_ = true;
  end_ = std::min(nextCr_, nextLf_);
  // Without a final line end this becomes size + 1, hence the >= test above.
  next_ = end_ + 1;
  if (end_ < data_.size() && data_[end_] == '\r' && next_ < data_.size() && data_[next_] == '\n') {
    ++next_;
  }
  ++number_;
  line = data_.substr(start_, end_ - start_);
  // Only lines holding zeros are copied; the next such line overwrites that copy.
  if (nextZero_ < end_) {
    withoutZeros_.clear();
    std::remove_copy(line.begin(), line.end(), std::back_inserter(withoutZeros_), '\0');
    line = withoutZeros_;
  }
  return true;
}

}  // namespace wadroll

#include "text/list_lines.h"

#include <algorithm>

#include "text/text_reader.h"

namespace wadroll {
namespace {

constexpr char kEndOfFileMark = '\x1a';

bool special(char byte) {
  return byte == '\r' || byte == '\n' || byte == '\0' || byte == kEndOfFileMark;
}

}  // namespace

bool ListLineCutter::cut(std::string_view block, const TakeLine& take) {
  std::size_t at = 0;
  while (!ended_ && at < block.size()) {
    const char byte = block[at];
    if (afterCarriageReturn_) {
      afterCarriageReturn_ = false;
      if (byte == '\n') {
        ++at;
        continue;
      }
    }
    if (!special(byte)) {
      const auto stop =
          std::find_if(block.begin() + static_cast<std::ptrdiff_t>(at), block.end(), special);
      const auto end = static_cast<std::size_t>(stop - block.begin());
      partial_.append(block.substr(at, end - at));
      lineBegun_ = true;
      at = end;
      if (partial_.size() > kLongestLine) {
        ended_ = true;
      }
      continue;
    }
    ++at;
    if (byte == '\0') {
      // Dropped, but it begins a line all the same, as it does for the reader: zero bytes after
      // the last line end are one more line, an empty one.
      lineBegun_ = true;
      continue;
    }
    if (byte == kEndOfFileMark) {
      finish(take);
      ended_ = true;
      continue;
    }
    afterCarriageReturn_ = byte == '\r';
    take(partial_);
    partial_.clear();
    lineBegun_ = false;
  }
  return !ended_;
}

void ListLineCutter::finish(const TakeLine& take) {
  if (!ended_ && lineBegun_) {
    take(partial_);
  }
  partial_.clear();
  lineBegun_ = false;
  ended_ = true;
}

}  // namespace wadroll

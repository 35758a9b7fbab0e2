#include "modern/sources/natural_order.h"

#include "text/ascii.h"

namespace wadroll {
namespace {

// Where the run of digits starting at `at` ends.
std::size_t digitsEnd(std::string_view text, std::size_t at) {
  while (at < text.size() && isAsciiDigit(text[at])) {
    ++at;
  }
  return at;
}

// Compares two runs of digits by value, however long: without their leading zeros the longer
// one is the greater, and runs of one length compare as their digits do.
int compareNumbers(std::string_view a, std::string_view b) {
  const auto significant = [](std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : digits.substr(first);
  };
  const std::string_view x = significant(a);
  const std::string_view y = significant(b);
  if (x.size() != y.size()) {
    return x.size() < y.size() ? -1 : 1;
  }
  const int digits = x.compare(y);
  return digits < 0 ? -1 : digits > 0 ? 1 : 0;
}

}  // namespace

int naturalCompare(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
      const std::size_t iEnd = digitsEnd(a, i);
      const std::size_t jEnd = digitsEnd(b, j);
      if (const int order = compareNumbers(a.substr(i, iEnd - i), b.substr(j, jEnd - j))) {
        return order;
      }
      i = iEnd;
      j = jEnd;
      continue;
    }
    const auto x = static_cast<unsigned char>(asciiLower(a[i]));
    const auto y = static_cast<unsigned char>(asciiLower(b[j]));
    if (x != y) {
      return x < y ? -1 : 1;
    }
    ++i;
    ++j;
  }
  const bool aLeft = i < a.size();
  const bool bLeft = j < b.size();
  if (aLeft != bLeft) {
    return aLeft ? 1 : -1;
  }
  const int bytes = a.compare(b);
  return bytes < 0 ? -1 : bytes > 0 ? 1 : 0;
}

}  // namespace wadroll

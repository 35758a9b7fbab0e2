/*
 * Splits an upper-case map name into row and number by checking its prefix and length, then
 * handing the remaining characters to one digit parser that refuses anything else.
 */
#include "reading/addon/map_names.h"

#include <algorithm>

#include "text/ascii.h"

namespace wadroll {
namespace {

// Has no overflow check of its own: the lengths mapPlace accepts leave at most five digits.
std::optional<unsigned long> numberOf(std::string_view digits) {
  if (digits.empty() || !std::ranges::all_of(digits, isAsciiDigit)) {
    return std::nullopt;
  }
  unsigned long number = 0;
  for (const char c : digits) {
    number = number * 10 + static_cast<unsigned long>(c - '0');
  }
  return number;
}

}  // namespace

std::optional<MapPlace> mapPlace(std::string_view name) {
  if (name.starts_with("MAP")) {
    // The prefix guarantees three characters, so substr(3) cannot throw; a bare "MAP" gives an
    // empty rest and no number.
    const std::optional<unsigned long> number = numberOf(name.substr(3));
    if (name.size() < 5 || name.size() > 8 || !number) {
      return std::nullopt;
    }
    return MapPlace{true, 0, *number};
  }
  // The length is tested first, which keeps the indexing in bounds.
  if (name.size() < 4 || name.size() > 5 || name[0] != 'E' || !isAsciiDigit(name[1]) ||
      name[2] != 'M') {
    return std::nullopt;
  }
  const std::optional<unsigned long> number = numberOf(name.substr(3));
  if (!number) {
    return std::nullopt;
  }
  return MapPlace{false, static_cast<unsigned>(name[1] - '0'), *number};
}

}  // namespace wadroll

// Letter case and letters as DOS names and the description files' labels know them: only the
// ASCII A-Z and a-z; every other byte, 128 to 255 included, has no case and is no letter.
#pragma once

#include <cstddef>
#include <string_view>

namespace wadroll {

constexpr bool isAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr bool isAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

constexpr char asciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char asciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether `name` ends in `end`, given in lower case, with something before it, letter case
// ignored: "KEEP.WAD" ends in ".wad", and ".wad" alone does not.
constexpr bool endsWithFolded(std::string_view name, std::string_view end) {
  if (name.size() <= end.size()) {
    return false;
  }
  const std::string_view tail = name.substr(name.size() - end.size());
  for (std::size_t at = 0; at < end.size(); ++at) {
    if (asciiLower(tail[at]) != end[at]) {
      return false;
    }
  }
  return true;
}

}  // namespace wadroll

// Letter case and letters as DOS names and the description files' labels know them: only the
// ASCII A-Z and a-z; every other byte, 128 to 255 included, has no case and is no letter.
#pragma once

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

}  // namespace wadroll

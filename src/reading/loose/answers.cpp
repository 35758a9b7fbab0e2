/*
 * Reads an answer by how it begins, letter case aside. The new content test takes over each value
 * the play mode test accepts, then turns the rest down by their first character or first word.
 */
#include "reading/loose/answers.h"

#include <string>

#include "text/ascii.h"

namespace wadroll::loose {
namespace {

constexpr bool isLetterOrDigit(char c) {
  return isAsciiLetter(c) || isAsciiDigit(c);
}

// Only `text` is folded, so `lowerPrefix` must be given in lower case.
bool beginsWithFolded(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
    if (asciiLower(text[i]) != lowerPrefix[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool isYesAnswer(std::string_view value) {
  return (beginsWithFolded(value, "y") && !beginsWithFolded(value, "yes/no")) ||
         beginsWithFolded(value, "designed for");
}

bool namesNewContent(std::string_view value) {
  if (isYesAnswer(value)) {
    return true;
  }
  // The empty test has to come before `value[0]`. "Yes/No" needs its own test, for its first word
  // "yes" is no no word and would pass below.
  if (value.empty() || !isLetterOrDigit(value[0]) || beginsWithFolded(value, "yes/no")) {
    return false;
  }
  // Only the leading letters count: "N/A" gives "n" and is refused, "Notes" gives "notes" and
  // passes, "99% vanilla" gives an empty word, which matches no entry and passes too.
  std::size_t wordEnd = 0;
  while (wordEnd < value.size() && isAsciiLetter(value[wordEnd])) {
    ++wordEnd;
  }
  std::string word(value.substr(0, wordEnd));
  for (char& c : word) {
    c = asciiLower(c);
  }
  constexpr std::string_view kNoWords[] = {"no", "none", "nope", "not", "nothing", "n", "na"};
  for (const std::string_view no : kNoWords) {
    if (word == no) {
      return false;
    }
  }
  return true;
}

}  // namespace wadroll::loose

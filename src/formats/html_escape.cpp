#include "formats/html_escape.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace wadroll {
namespace {

using References = std::array<std::string_view, 256>;

constexpr References kTextReferences = [] {
  References references{};
  references['&'] = "&amp;";
  references['<'] = "&lt;";
  references['>'] = "&gt;";
  return references;
}();

// Blanks, "=" and the backquote are included as well, so a value stays whole even in an attribute
// without quotes.
constexpr References kAttributeReferences = [] {
  References references = kTextReferences;
  references['"'] = "&quot;";
  references['\''] = "&#39;";
  references['='] = "&#61;";
  references['`'] = "&#96;";
  references[' '] = "&#32;";
  references['\t'] = "&#9;";
  references['\n'] = "&#10;";
  references['\f'] = "&#12;";
  references['\r'] = "&#13;";
  return references;
}();

constexpr std::uint64_t kEveryByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;

// True when one of the eight bytes of `word` is zero.
constexpr bool hasZeroByte(std::uint64_t word) {
  return ((word - kEveryByte) & ~word & kHighBits) != 0;
}

// True when one of the eight bytes of `word` is &, < or >. Setting bit 1 of every byte turns
// both < (3C) and > (3E) into 3E and no other byte.
constexpr bool mayHoldTextMarkup(std::uint64_t word) {
  return hasZeroByte(word ^ (kEveryByte * '&')) ||
         hasZeroByte((word | (kEveryByte * 0x02)) ^ (kEveryByte * '>'));
}

// Copies the runs between bytes that need a reference in one piece each. With `skipClean`, whole
// words of eight bytes free of markup are passed over first.
template <bool skipClean>
void appendEscaped(std::string& out, std::string_view text, const References& references) {
  const char* at = text.data();
  const char* const end = at + text.size();
  const char* run = at;
  const auto escapeUpTo = [&](const char* stop) {
    for (; at < stop; ++at) {
      const std::string_view reference = references[static_cast<unsigned char>(*at)];
      if (!reference.empty()) {
        out.append(run, static_cast<std::size_t>(at - run));
        out.append(reference);
        run = at + 1;
      }
    }
  };
  if constexpr (skipClean) {
    while (end - at >= 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, at, sizeof word);
      if (mayHoldTextMarkup(word)) {
        escapeUpTo(at + 8);
      } else {
        at += 8;
      }
    }
  }
  escapeUpTo(end);
  if (run < end) {
    out.append(run, static_cast<std::size_t>(end - run));
  }
}

}  // namespace

void appendEscapedText(std::string& out, std::string_view text) {
  appendEscaped<true>(out, text, kTextReferences);
}

void appendEscapedAttribute(std::string& out, std::string_view text) {
  appendEscaped<false>(out, text, kAttributeReferences);
}

}  // namespace wadroll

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

// Copies the runs between bytes that need a reference in one piece each. With `skipClean`, text
// is first looked at eight bytes at a time, and words free of markup are passed over whole.
template <bool skipClean>
void appendEscaped(std::string& out, std::string_view text, const References& references) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t runStart = 0;
  std::size_t i = 0;
  while (i < size) {
    if constexpr (skipClean) {
      // A last piece of fewer than eight bytes is looked at padded with zero bytes.
      std::uint64_t word = 0;
      const std::size_t piece = std::min(size - i, sizeof word);
      std::memcpy(&word, data + i, piece);
      if (!mayHoldTextMarkup(word)) {
        i += piece;
        continue;
      }
    }
    const std::size_t stop = skipClean ? std::min(size, i + sizeof(std::uint64_t)) : size;
    for (; i < stop; ++i) {
      const std::string_view reference = references[static_cast<unsigned char>(data[i])];
      if (!reference.empty()) {
        out.append(data + runStart, i - runStart);
        out.append(reference);
        runStart = i + 1;
      }
    }
  }
  out.append(data + runStart, size - runStart);
}

}  // namespace

void appendEscapedText(std::string& out, std::string_view text) {
  appendEscaped<true>(out, text, kTextReferences);
}

void appendEscapedAttribute(std::string& out, std::string_view text) {
  appendEscaped<false>(out, text, kAttributeReferences);
}

}  // namespace wadroll

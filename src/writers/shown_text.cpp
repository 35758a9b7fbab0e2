#include "writers/shown_text.h"

#include <charconv>
#include <cstdint>

#include "charset/text_decoding.h"

namespace wadroll {
namespace {

// The code point of the UTF-8 character at `at` that is `length` bytes long.
std::uint32_t codePointAt(const unsigned char* at, std::size_t length) {
  if (length == 1) {
    return at[0];
  }
  std::uint32_t point = at[0] & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    point = (point << 6) | (at[i] & 0x3Fu);
  }
  return point;
}

bool isNoncharacter(std::uint32_t point) {
  return (point >= 0xFDD0 && point <= 0xFDEF) || (point & 0xFFFEu) == 0xFFFEu;
}

bool isBidiControl(std::uint32_t point) {
  return (point >= 0x202A && point <= 0x202E) || (point >= 0x2066 && point <= 0x2069);
}

bool isShownAsCodePoint(std::uint32_t point, Bidi bidi, LineFeeds lineFeeds) {
  if (point < 0x20) {
    return point != '\n' || lineFeeds == LineFeeds::Shown;
  }
  return (point >= 0x7F && point <= 0x9F) || isNoncharacter(point) ||
         (bidi == Bidi::Shown && isBidiControl(point));
}

// \u{1B}: the form of Rust and of JavaScript's escapes, which says what the character was.
void appendCodePointName(std::string& out, std::uint32_t point) {
  char hex[8];
  const auto end = std::to_chars(hex, hex + sizeof hex, point, 16).ptr;
  out += "\\u{";
  for (const char* at = hex; at < end; ++at) {
    out += *at >= 'a' ? static_cast<char>(*at - 'a' + 'A') : *at;
  }
  out += '}';
}

}  // namespace

void appendValidUtf8(std::string& out, std::string_view text) {
  appendAsUtf8(out, text, TextEncoding::Utf8);
}

void appendShownText(std::string& out, std::string_view text, Bidi bidi, LineFeeds lineFeeds) {
  // Most text is printable ASCII: it is passed over byte by byte and copied a run at a time, and
  // only the other bytes are looked at one by one.
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  const bool lineFeedKept = lineFeeds == LineFeeds::Kept;
  std::size_t plain = 0;  // where the run of text copied as it is starts
  for (std::size_t i = 0; i < size;) {
    const unsigned char byte = bytes[i];
    if ((byte >= 0x20 && byte < 0x7F) || (byte == '\n' && lineFeedKept)) {
      ++i;
      continue;
    }
    const std::size_t length = byte < 0x80 ? 1 : utf8LengthAt(text, i);
    if (length == 0) {
      // A byte that is no part of a character.
      out.append(text.data() + plain, i - plain);
      out += "\xEF\xBF\xBD";
      plain = ++i;
      continue;
    }
    const std::uint32_t point = codePointAt(bytes + i, length);
    if (isShownAsCodePoint(point, bidi, lineFeeds)) {
      out.append(text.data() + plain, i - plain);
      appendCodePointName(out, point);
      plain = i + length;
    }
    i += length;
  }
  out.append(text.data() + plain, size - plain);
}

std::string shownText(std::string_view text, Bidi bidi, LineFeeds lineFeeds) {
  std::string out;
  appendShownText(out, text, bidi, lineFeeds);
  return out;
}

}  // namespace wadroll

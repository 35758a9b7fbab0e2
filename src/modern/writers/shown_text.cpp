#include "modern/writers/shown_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "reading/charset/text_decoding.h"

namespace wadroll {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The bytes that end a run of text copied as it is, for each way of showing: every byte that
// is not printable ASCII, LF only where it is shown, tab and CR unless kept, & < > only for
// markup. Most text is such runs, so a table look-up a byte is all it costs.
using StopTable = std::array<bool, 256>;
constexpr StopTable stopTable(bool lineFeedShown, bool tabsAndReturnsShown, bool html) {
  StopTable stops{};
  for (std::size_t byte = 0; byte < stops.size(); ++byte) {
    stops[byte] = byte < 0x20 || byte >= 0x7F;
  }
  stops['\n'] = lineFeedShown;
  stops['\t'] = stops['\r'] = tabsAndReturnsShown;
  stops['&'] = stops['<'] = stops['>'] = html;
  return stops;
}
// Indexed [line feed shown][tab and CR shown][markup].
constexpr StopTable kStops[2][2][2] = {
    {{stopTable(false, false, false), stopTable(false, false, true)},
     {stopTable(false, true, false), stopTable(false, true, true)}},
    {{stopTable(true, false, false), stopTable(true, false, true)},
     {stopTable(true, true, false), stopTable(true, true, true)}}};

// Whether one of the eight bytes at `at` may end a run: a byte outside printable ASCII, or for
// markup & < >. Exact, for the sums work on each byte's low seven bits and cannot carry into
// the next byte. A LF, tab or CR that is kept is flagged too, and then passed over byte by byte.
bool mayEndRun(const unsigned char* at, bool html) {
  constexpr std::uint64_t kEveryByte = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = kEveryByte * 0x80;
  constexpr std::uint64_t kLowBits = kEveryByte * 0x7F;
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  const std::uint64_t low = word & kLowBits;
  const std::uint64_t atLeastBlank = low + kEveryByte * (0x80 - 0x20);  // high bit: 0x20 or more
  const std::uint64_t del = low + kEveryByte;                           // high bit: 0x7F
  std::uint64_t flags = word | ~atLeastBlank | del;
  if (html) {
    for (const std::uint64_t c : {kEveryByte * '&', kEveryByte * '<', kEveryByte * '>'}) {
      const std::uint64_t difference = low ^ c;
      flags |= ~((difference + kLowBits) | difference);  // high bit: the byte is c
    }
  }
  return (flags & kHighBits) != 0;
}

// How long the character led by `lead` is when it is one; 1 for the bytes that lead none,
// which the check of the whole sequence then refuses.
std::size_t lengthOfLead(unsigned char lead) {
  if (lead >= 0xF0) {
    return 4;
  }
  if (lead >= 0xE0) {
    return 3;
  }
  return lead >= 0xC0 ? 2 : 1;
}

// The code point of the valid UTF-8 character at `at` that is `length` (2 to 4) bytes long.
std::uint32_t codePointAt(const unsigned char* at, std::size_t length) {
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

// One ASCII byte that ended a run: a control (LF among them only where it is shown), DEL, or
// a character of markup.
void appendAsciiStop(std::string& out, char c) {
  switch (c) {
    case '&':
      out += "&amp;";
      return;
    case '<':
      out += "&lt;";
      return;
    case '>':
      out += "&gt;";
      return;
    default:
      appendCodePointName(out, static_cast<unsigned char>(c));
  }
}

}  // namespace

void appendValidUtf8(std::string& out, std::string_view text) {
  appendAsUtf8(out, text, TextEncoding::Utf8);
}

void appendShownText(std::string& out, std::string_view text, ShownAs as) {
  const StopTable& stops = kStops[as.lineFeeds == LineFeeds::Shown ? 1 : 0]
                                 [as.tabsAndReturns == TabsAndReturns::Shown ? 1 : 0]
                                 [as.markup == Markup::Html ? 1 : 0];
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t run = 0;  // where the text still to be copied as it is starts
  std::size_t i = 0;
  const bool html = as.markup == Markup::Html;
  while (true) {
    while (i + 8 <= size && !mayEndRun(bytes + i, html)) {
      i += 8;
    }
    const std::size_t group = std::min(size, i + 8);
    while (i < group && !stops[bytes[i]]) {
      ++i;
    }
    if (i == size) {
      break;
    }
    if (i == group) {
      continue;  // eight bytes that were plain after all: a line feed kept, say
    }
    out.append(text.data() + run, i - run);
    if (bytes[i] < 0x80) {
      appendAsciiStop(out, text[i]);
      ++i;
    } else {
      const std::size_t length = lengthOfLead(bytes[i]);
      if (length == 1 || i + length > size || !isValidUtf8(text.substr(i, length))) {
        // As the decoding of the other outputs does it: one replacement for each such byte.
        out += kReplacement;
        ++i;
      } else {
        const std::uint32_t point = codePointAt(bytes + i, length);
        if (point <= 0x9F || isNoncharacter(point) ||
            (as.bidi == Bidi::Shown && isBidiControl(point))) {
          appendCodePointName(out, point);
        } else {
          out.append(text.data() + i, length);
        }
        i += length;
      }
    }
    run = i;
  }
  out.append(text.data() + run, size - run);
}

std::string shownText(std::string_view text, ShownAs as) {
  std::string out;
  appendShownText(out, text, as);
  return out;
}

std::string shownName(std::string_view name) {
  if (name.empty()) {
    return "''";
  }
  return shownText(name, {.lineFeeds = LineFeeds::Shown});
}

}  // namespace wadroll

#include "classic/formats/bidi_isolation.h"

#include <algorithm>

namespace wadroll {
namespace {

// The UTF-8 forms of the characters that matter here.
constexpr std::string_view kPopIsolate = "\u2069";
constexpr std::string_view kParagraphSeparator = "\u2029";
constexpr std::string_view kNextLine = "\u0085";

// U+2066 LRI, U+2067 RLI, U+2068 FSI: E2 81 A6 to E2 81 A8; U+2069 PDI is E2 81 A9.
bool isIsolateControl(std::string_view text) {
  return text.size() >= 3 && text[0] == '\xE2' && text[1] == '\x81' &&
         static_cast<unsigned char>(text[2]) >= 0xA6 && static_cast<unsigned char>(text[2]) <= 0xA9;
}

bool isAsciiParagraphSeparator(char byte) {
  return byte == '\n' || byte == '\r' || (byte >= '\x1C' && byte <= '\x1E');
}

// The characters beyond ASCII that mayChangeDirection looks for.
bool changesDirection(char32_t c) {
  return c == 0x85 || (c >= 0x0590 && c <= 0x08FF) || c == 0x200F || c == 0x2029 ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
         (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
         (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

}  // namespace

bool mayChangeDirection(std::string_view utf8Text) {
  // Most fields are ASCII without a paragraph separator, seen by their bytes alone.
  if (std::none_of(utf8Text.begin(), utf8Text.end(), [](char byte) {
        return static_cast<unsigned char>(byte) > 127 || isAsciiParagraphSeparator(byte);
      })) {
    return false;
  }
  for (std::size_t i = 0; i < utf8Text.size();) {
    const auto lead = static_cast<unsigned char>(utf8Text[i]);
    if (lead < 0x80) {
      if (isAsciiParagraphSeparator(utf8Text[i])) {
        return true;
      }
      ++i;
      continue;
    }
    // A lead byte, or a byte that is none: each is read as far as its continuation bytes go.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    char32_t codePoint = length == 4 ? lead & 0x07u : length == 3 ? lead & 0x0Fu : lead & 0x1Fu;
    std::size_t read = 1;
    for (; read < length && i + read < utf8Text.size() &&
           (static_cast<unsigned char>(utf8Text[i + read]) & 0xC0) == 0x80;
         ++read) {
      codePoint = (codePoint << 6) | (static_cast<unsigned char>(utf8Text[i + read]) & 0x3Fu);
    }
    if (read == length && length > 1 && changesDirection(codePoint)) {
      return true;
    }
    i += read;
  }
  return false;
}

void appendIsolatable(std::string& out, std::string_view utf8Text) {
  std::size_t openIsolates = 0;
  std::size_t i = 0;
  while (i < utf8Text.size()) {
    const std::string_view rest = utf8Text.substr(i);
    if (isAsciiParagraphSeparator(rest.front())) {
      out.push_back(' ');
      ++i;
    } else if (rest.starts_with(kParagraphSeparator) || rest.starts_with(kNextLine)) {
      out.push_back(' ');
      i += rest.starts_with(kNextLine) ? kNextLine.size() : kParagraphSeparator.size();
    } else if (isIsolateControl(rest)) {
      if (rest.starts_with(kPopIsolate)) {
        if (openIsolates > 0) {
          --openIsolates;
          out.append(kPopIsolate);
        }
      } else {
        ++openIsolates;
        out.append(rest.substr(0, 3));
      }
      i += 3;
    } else {
      out.push_back(rest.front());
      ++i;
    }
  }
  for (; openIsolates > 0; --openIsolates) {
    out.append(kPopIsolate);
  }
}

}  // namespace wadroll

#include "charset/text_decoding.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "textio/ascii.h"

namespace wadroll {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Bytes 128 to 255 of code page 437: accented letters, symbols, box drawing, Greek and maths.
constexpr std::array<char16_t, 128> kCodePage437 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  //
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  //
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  //
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  //
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  //
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  //
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  //
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  //
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
};

// What a DOS screen shows for bytes 0 to 31 (0 unused: the reader drops zero bytes).
constexpr std::array<char16_t, 32> kCodePage437Controls = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  //
    0x25D8, 0x0009, 0x000A, 0x2642, 0x2640, 0x000D, 0x266B, 0x263C,  //
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  //
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  //
};
constexpr char16_t kCodePage437Delete = 0x2302;

// Bytes 128 to 159 of Windows-1252; from 160 on it is Latin-1, byte for code point.
constexpr std::array<char16_t, 32> kWindows1252 = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,  //
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,  //
};

// What a byte above 127 is in each set, as far as the choice cares.
enum ByteTrait : std::uint8_t {
  kBoxIn437 = 1,      // shades, lines and blocks: 0xB0 to 0xDF
  kLetterIn437 = 2,   // 0x80 to 0xA5, and 0xE1 (sharp s)
  kLetterIn1252 = 4,  // Š Œ Ž š œ ž Ÿ, and 0xC0 to 0xFF but for × and ÷
  kQuoteOrDash = 8,   // Windows-1252's ‘ ’ “ ” – — and …
  kApostrophe = 16,   // Windows-1252's ’
};

constexpr std::array<std::uint8_t, 256> kTraits = [] {
  std::array<std::uint8_t, 256> traits{};
  for (unsigned b = 0xB0; b <= 0xDF; ++b) {
    traits[b] |= kBoxIn437;
  }
  for (unsigned b = 0x80; b <= 0xA5; ++b) {
    traits[b] |= kLetterIn437;
  }
  traits[0xE1] |= kLetterIn437;
  for (unsigned b : {0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F}) {
    traits[b] |= kLetterIn1252;
  }
  for (unsigned b = 0xC0; b <= 0xFF; ++b) {
    if (b != 0xD7 && b != 0xF7) {
      traits[b] |= kLetterIn1252;
    }
  }
  for (unsigned b : {0x85, 0x91, 0x92, 0x93, 0x94, 0x96, 0x97}) {
    traits[b] |= kQuoteOrDash;
  }
  traits[0x92] |= kApostrophe;
  return traits;
}();

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character at `at`, or 0: no overlong forms, no
// surrogates, nothing above U+10FFFF.
std::size_t characterLength(const unsigned char* at, const unsigned char* end) {
  const unsigned char lead = *at;
  if (lead < 0x80) {
    return 1;
  }
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : low;
    high = lead == 0xED ? 0x9F : high;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : low;
    high = lead == 0xF4 ? 0x8F : high;
  } else {
    return 0;
  }
  if (static_cast<std::size_t>(end - at) < length || at[1] < low || at[1] > high) {
    return 0;
  }
  for (std::size_t i = 2; i < length; ++i) {
    if (!isContinuation(at[i])) {
      return 0;
    }
  }
  return length;
}

// The vote of the byte above 127 at `i`, from what it is in each set and whether ASCII letters
// stand beside it: +1 for 437, -1 for 1252, 0 for none.
int voteOf(const unsigned char* bytes, std::size_t size, std::size_t i) {
  const std::uint8_t traits = kTraits[bytes[i]];
  const bool letterBefore = i > 0 && isAsciiLetter(bytes[i - 1]);
  const bool letterAfter = i + 1 < size && isAsciiLetter(bytes[i + 1]);
  const bool insideWord = letterBefore && letterAfter;
  if ((traits & kApostrophe) && letterBefore) {
    return -1;  // don’t, players’: 437 would read an upper-case Æ there
  }
  if (traits & kBoxIn437) {
    // Inside a word the byte is a letter (GRÜN), in box art it stands among lines and blanks.
    return !insideWord ? 1 : (traits & kLetterIn1252) ? -1 : 0;
  }
  if ((traits & kLetterIn437) && !(traits & kLetterIn1252) && insideWord) {
    return 1;  // Bj\x94rling; 1252 has a quote or nothing at all there
  }
  if ((traits & kLetterIn1252) && (letterBefore || letterAfter)) {
    return -1;  // Unit\xe9, M\xf6ller; 437 has Greek and maths there
  }
  if ((traits & kQuoteOrDash) && !insideWord) {
    return -1;  // \x93Jimmy\x94, history \x96 not
  }
  return 0;
}

void appendCodePoint(std::string& out, char32_t point) {
  if (point < 0x80) {
    out.push_back(static_cast<char>(point));
  } else if (point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (point >> 6)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else if (point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  }
}

char32_t codePoint437(unsigned char byte) {
  if (byte >= 0x80) {
    return kCodePage437[byte - 0x80];
  }
  if (byte < 0x20) {
    return kCodePage437Controls[byte];
  }
  return byte == 0x7F ? kCodePage437Delete : byte;
}

char32_t codePoint1252(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kWindows1252[byte - 0x80] : byte;
}

}  // namespace

void addEvidence(EncodingEvidence& evidence, std::string_view text, bool mayBeginInsideCharacter) {
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  if (std::all_of(bytes, bytes + size, [](unsigned char byte) { return byte < 0x80; })) {
    return;  // ASCII, as most text is: valid UTF-8 and no votes
  }
  std::size_t at = 0;
  if (mayBeginInsideCharacter) {
    while (at < size && at < 3 && isContinuation(bytes[at])) {
      ++at;
    }
    evidence.cutCharacter = evidence.cutCharacter || at > 0;
  }
  while (evidence.validUtf8 && at < size) {
    const std::size_t length = characterLength(bytes + at, bytes + size);
    evidence.validUtf8 = length != 0;
    evidence.beyondAscii = evidence.beyondAscii || length > 1;
    at += length;
  }
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] >= 0x80) {
      const int vote = voteOf(bytes, size, i);
      evidence.votesFor437 += vote > 0 ? 1 : 0;
      evidence.votesFor1252 += vote < 0 ? 1 : 0;
    }
  }
}

TextEncoding chosenEncoding(const EncodingEvidence& evidence) {
  if (evidence.validUtf8 && (evidence.beyondAscii || !evidence.cutCharacter)) {
    return TextEncoding::Utf8;
  }
  return evidence.votesFor437 > evidence.votesFor1252 ? TextEncoding::CodePage437
                                                      : TextEncoding::Windows1252;
}

TextEncoding chooseEncoding(std::string_view text) {
  EncodingEvidence evidence;
  addEvidence(evidence, text);
  return chosenEncoding(evidence);
}

void appendPathAsUtf8(std::string& out, std::string_view path, const PathTextOf& pathTextOf) {
  if (pathTextOf) {
    if (const std::optional<std::string> text = pathTextOf(path)) {
      out.append(*text);
      return;
    }
  }
  appendAsUtf8(out, path, chooseEncoding(path));
}

void appendAsUtf8(std::string& out, std::string_view text, TextEncoding encoding) {
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    // Printable ASCII reads the same in all three sets and is copied a run at a time.
    const std::size_t run = i;
    while (i < size && bytes[i] >= 0x20 && bytes[i] < 0x7F) {
      ++i;
    }
    out.append(text.data() + run, i - run);
    if (i == size) {
      break;
    }
    switch (encoding) {
      case TextEncoding::Utf8: {
        const std::size_t length = characterLength(bytes + i, bytes + size);
        if (length == 0) {
          appendCodePoint(out, kReplacement);
          ++i;
        } else {
          out.append(text.data() + i, length);
          i += length;
        }
        break;
      }
      case TextEncoding::CodePage437:
        appendCodePoint(out, codePoint437(bytes[i++]));
        break;
      case TextEncoding::Windows1252:
        appendCodePoint(out, codePoint1252(bytes[i++]));
        break;
    }
  }
}

bool isValidUtf8(std::string_view text) {
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = bytes + text.size();
  for (const unsigned char* at = bytes; at < end;) {
    const std::size_t length = characterLength(at, end);
    if (length == 0) {
      return false;
    }
    at += length;
  }
  return true;
}

std::size_t utf8LengthAt(std::string_view text, std::size_t at) {
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  return characterLength(bytes + at, bytes + text.size());
}

std::size_t characterCount(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return !isContinuation(static_cast<unsigned char>(c));
  }));
}

}  // namespace wadroll

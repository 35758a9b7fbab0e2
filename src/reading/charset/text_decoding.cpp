#include "reading/charset/text_decoding.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/ascii.h"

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

// Bytes 128 to 255 of code page 850: the letters of 437 and, where 437 has most of its box
// drawing that mixes single and double lines, its Greek and its maths, the accented capitals
// and the other letters of Western Europe.
constexpr std::array<char16_t, 128> kCodePage850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  //
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  //
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  //
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  //
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  //
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  //
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  //
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  //
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  //
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  //
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  //
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  //
};

// Code page 865, the Nordic one, is 437 but for three bytes: ø and Ø where 437 has ¢ and ¥,
// and ¤ for ».
constexpr std::array<char16_t, 128> kCodePage865 = [] {
  std::array<char16_t, 128> table = kCodePage437;
  table[0x9B - 0x80] = 0x00F8;
  table[0x9D - 0x80] = 0x00D8;
  table[0xAF - 0x80] = 0x00A4;
  return table;
}();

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

constexpr char32_t codePointDos(const std::array<char16_t, 128>& high, unsigned char byte) {
  if (byte >= 0x80) {
    return high[byte - 0x80];
  }
  if (byte < 0x20) {
    return kCodePage437Controls[byte];
  }
  return byte == 0x7F ? kCodePage437Delete : byte;
}

constexpr char32_t codePoint1252(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kWindows1252[byte - 0x80] : byte;
}

// What byte `byte` is in `encoding`, a single-byte set.
constexpr char32_t codePointIn(TextEncoding encoding, unsigned char byte) {
  switch (encoding) {
    case TextEncoding::CodePage437:
      return codePointDos(kCodePage437, byte);
    case TextEncoding::CodePage850:
      return codePointDos(kCodePage850, byte);
    case TextEncoding::CodePage865:
      return codePointDos(kCodePage865, byte);
    case TextEncoding::Windows1252:
    case TextEncoding::Utf8:
      break;
  }
  return codePoint1252(byte);
}

// What a character is to a reader of text in a Latin script, as far as its plausibility
// among its neighbours goes.
enum class Kind : std::uint8_t {
  Letter,      // a letter of the languages of Western and Northern Europe
  RareLetter,  // one of the few of them seldom seen (Ã õ Ð þ Ý ÿ ı): it tells less
  Box,         // box drawing, shades and blocks
  Apostrophe,  // ’ and ´
  Quote,       // ‘ “ ” ‚ „ ‹ › « »
  Dash,        // – —
  Ellipsis,    // …
  Inverted,    // ¡ ¿, which open a Spanish sentence
  Numeric,     // what stands beside digits: currency, ° ± ² ½ µ º, × ÷ and the maths signs
  Blank,       // no-break space and soft hyphen
  Symbol,      // anything else: © ® ™ § ¶ • † · ⌐, code page 437's Greek
  Nothing,     // U+FFFD, where Windows-1252 has no character
};

// The characters of each kind that does not go by a range of code points.
constexpr std::u16string_view kRareLetters = u"ÃÕãõÐðÞþÝýÿı";
constexpr std::u16string_view kOtherLetters = u"ŒœŠšŽžŸ";
constexpr std::u16string_view kApostrophes = u"’´";
constexpr std::u16string_view kQuotes = u"‘‚“”„‹›«»";
constexpr std::u16string_view kDashes = u"–—";
constexpr std::u16string_view kInverted = u"¡¿";
constexpr std::u16string_view kNumeric = u"¢£¤¥€₧ƒ°±²³¹¼½¾‰µªº×÷∞≡≤≥≈√ⁿ";
constexpr std::u16string_view kBlanks = u"\u00A0\u00AD";  // no-break space, soft hyphen

constexpr Kind kindOf(char32_t c) {
  const auto in = [c](std::u16string_view set) {
    return c <= 0xFFFF && set.find(static_cast<char16_t>(c)) != std::u16string_view::npos;
  };
  if (in(kRareLetters)) {
    return Kind::RareLetter;
  }
  if (in(kNumeric)) {
    return Kind::Numeric;  // × and ÷ among them
  }
  if ((c >= 0x00C0 && c <= 0x00FF) || in(kOtherLetters)) {
    return Kind::Letter;
  }
  if (c >= 0x2500 && c <= 0x25A0) {
    return Kind::Box;
  }
  return in(kApostrophes)    ? Kind::Apostrophe
         : in(kQuotes)       ? Kind::Quote
         : in(kDashes)       ? Kind::Dash
         : c == 0x2026       ? Kind::Ellipsis
         : in(kInverted)     ? Kind::Inverted
         : in(kBlanks)       ? Kind::Blank
         : c == kReplacement ? Kind::Nothing
                             : Kind::Symbol;
}

// A byte above 127 as one single-byte set reads it.
struct Reading {
  Kind kind = Kind::Symbol;
  bool capital = false;
  bool wordAlone = false;  // a letter that is a word of its own: French à, Italian è, ...
};

constexpr Reading readingOf(char32_t c) {
  const bool capital = (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) || c == 0x0152 || c == 0x0160 ||
                       c == 0x017D || c == 0x0178;
  const bool wordAlone =
      c == 0x00E0 || c == 0x00C0 || c == 0x00E8 || c == 0x00E9 || c == 0x00C9 || c == 0x00F3;
  return {kindOf(c), capital, wordAlone};
}

using Readings = std::array<Reading, 128>;
constexpr std::array<Readings, kSingleByteSets.size()> kReadings = [] {
  std::array<Readings, kSingleByteSets.size()> readings{};
  for (std::size_t set = 0; set < kSingleByteSets.size(); ++set) {
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
      readings[set][b - 0x80] =
          readingOf(codePointIn(kSingleByteSets[set], static_cast<unsigned char>(b)));
    }
  }
  return readings;
}();

// Whether the byte at `j` is one of three or more equal bytes above 127 in a row. No word
// holds the same accented letter three times: such a run is a line of box drawing.
bool inRun(const unsigned char* bytes, std::size_t size, std::size_t j) {
  const auto same = [&](std::size_t a, std::size_t b) { return b < size && bytes[a] == bytes[b]; };
  return bytes[j] >= 0x80 &&
         ((j >= 2 && same(j - 2, j) && same(j - 1, j)) ||
          (j >= 1 && same(j - 1, j) && same(j, j + 1)) || (same(j, j + 1) && same(j, j + 2)));
}

// A neighbour of a byte above 127, as the rules below look at it; a blank beyond the text's
// ends.
struct Neighbour {
  bool letter = false;
  bool capital = false;
  bool digit = false;
  bool box = false;
  bool blank = false;
};

Neighbour neighbourAt(const unsigned char* bytes, std::size_t size, std::size_t j,
                      const Readings& readings) {
  if (j >= size) {
    return {.blank = true};
  }
  const unsigned char byte = bytes[j];
  if (byte < 0x80) {
    return {.letter = isAsciiLetter(static_cast<char>(byte)),
            .capital = byte >= 'A' && byte <= 'Z',
            .digit = isAsciiDigit(static_cast<char>(byte)),
            .blank = byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n'};
  }
  const Reading& reading = readings[byte - 0x80];
  const bool letter =
      (reading.kind == Kind::Letter || reading.kind == Kind::RareLetter) && !inRun(bytes, size, j);
  return {.letter = letter, .capital = letter && reading.capital, .box = reading.kind == Kind::Box};
}

// How plausible a character is between its two neighbours in a word of text: above 0 what a
// writer would put there, below 0 what nobody would. The neighbours are read in the same set.
int plausibilityOf(const Reading& reading, bool run, const Neighbour& left,
                   const Neighbour& right) {
  const bool between = left.letter && right.letter;
  const bool beside = left.letter || right.letter;
  switch (reading.kind) {
    case Kind::Letter:
    case Kind::RareLetter: {
      // Bj\x9Brnar, Ker\x84nen: a common letter counts more than a rare one. A capital right
      // after a small letter, or a small one right before a capital, is no word: Unit\xE9 in
      // 850 (UnitÚ), \x93Jimmy in 437 (ôJimmy).
      const bool clash = (left.letter && !left.capital && reading.capital) ||
                         (right.letter && right.capital && !reading.capital);
      if (run || clash) {
        return -1;
      }
      const int common = reading.kind == Kind::Letter ? 1 : 0;
      if (between) {
        return 1 + common;
      }
      if (beside) {
        return common;
      }
      return reading.wordAlone && left.blank && right.blank ? 1 : 0;  // \x85 la fa\x87on
    }
    case Kind::Box:
      // Art beside more art (\xC5\xC4\xC4WAD), never inside a word (GR\xDCN).
      return left.box || right.box ? 1 : between ? -2 : 0;
    case Kind::Apostrophe:
      return between ? 2 : left.letter ? 1 : 0;  // don\x92t, players\x92
    case Kind::Quote:
      // At a word's edge (\x93Jimmy\x94), never inside one (Bj\x9Brnar in 1252).
      return between ? -2 : beside || left.digit || right.digit ? 1 : 0;
    case Kind::Dash:
      return between ? 0 : 1;  // history \x96 not
    case Kind::Ellipsis:
      return left.letter ? 1 : 0;
    case Kind::Inverted:
      return right.letter && !left.letter ? 1 : 0;
    case Kind::Numeric:
      // 2\xBD new monsters, 25\xF8C; never inside a word (Bj\x9Brnar in 437, M\xF6ller in 850).
      return left.digit || right.digit ? 1 : between ? -2 : beside ? -1 : 0;
    case Kind::Symbol:
      return between ? -2 : beside ? -1 : 0;
    case Kind::Blank:
      return 0;
    case Kind::Nothing:
      return -2;
  }
  return 0;
}

bool isWordByte(unsigned char byte) {
  return byte >= 0x80 || isAsciiLetter(static_cast<char>(byte));
}

// Scores, in every single-byte set, the bytes above 127 of the word from `begin` to `end`: a
// run of ASCII letters and bytes above 127. A word of two or more such bytes and no ASCII
// letter is no word of any language but may be art: there only box drawing counts, for the
// sets that draw it.
void scoreWord(EncodingEvidence& evidence, const unsigned char* bytes, std::size_t size,
               std::size_t begin, std::size_t end, bool asciiLetter) {
  const bool art = !asciiLetter && end - begin > 1;
  for (std::size_t j = begin; j < end; ++j) {
    if (bytes[j] < 0x80) {
      continue;
    }
    for (std::size_t set = 0; set < kSingleByteSets.size(); ++set) {
      const Readings& readings = kReadings[set];
      const Reading& reading = readings[bytes[j] - 0x80];
      if (art) {
        evidence.plausibility[set] += reading.kind == Kind::Box ? 1 : 0;
      } else {
        evidence.plausibility[set] += plausibilityOf(reading, inRun(bytes, size, j),
                                                     neighbourAt(bytes, size, j - 1, readings),
                                                     neighbourAt(bytes, size, j + 1, readings));
      }
    }
  }
}

}  // namespace

void addEvidence(EncodingEvidence& evidence, std::string_view text, bool mayBeginInsideCharacter) {
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  if (std::all_of(bytes, bytes + size, [](unsigned char byte) { return byte < 0x80; })) {
    return;  // ASCII, as most text is: valid UTF-8, and nothing to score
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
  for (std::size_t i = 0; i < size;) {
    if (!isWordByte(bytes[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    bool asciiLetter = false;
    bool high = false;
    for (; end < size && isWordByte(bytes[end]); ++end) {
      high = high || bytes[end] >= 0x80;
      asciiLetter = asciiLetter || bytes[end] < 0x80;
    }
    if (high) {
      scoreWord(evidence, bytes, size, i, end, asciiLetter);
    }
    i = end;
  }
}

TextEncoding chosenEncoding(const EncodingEvidence& evidence) {
  if (evidence.validUtf8 && (evidence.beyondAscii || !evidence.cutCharacter)) {
    return TextEncoding::Utf8;
  }
  std::size_t best = 0;
  for (std::size_t set = 1; set < kSingleByteSets.size(); ++set) {
    if (evidence.plausibility[set] > evidence.plausibility[best]) {
      best = set;
    }
  }
  return kSingleByteSets[best];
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
    // Printable ASCII reads the same in every set and is copied a run at a time.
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
      case TextEncoding::CodePage850:
      case TextEncoding::CodePage865:
      case TextEncoding::Windows1252:
        appendCodePoint(out, codePointIn(encoding, bytes[i++]));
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

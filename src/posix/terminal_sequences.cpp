#include "posix/terminal_sequences.h"

#include <array>
#include <charconv>

namespace wadroll::terminal {
namespace {

// The text screen's 16 colours as SGR foreground codes: 0 black, 1 blue, 2 green, 3 cyan,
// 4 red, 5 magenta, 6 brown (dark yellow), 7 light grey, 8 dark grey, 9 to 15 the bright forms
// of 1 to 7, 15 being white.
constexpr std::array<int, 16> kForegroundCodes = {30, 34, 32, 36, 31, 35, 33, 37,
                                                  90, 94, 92, 96, 91, 95, 93, 97};
// The eight background colours; black is the terminal's own background (49).
constexpr std::array<int, 8> kBackgroundCodes = {49, 44, 42, 46, 41, 45, 43, 47};
constexpr Attribute kOrdinaryText = 0x07;

struct KeyCode {
  int number;  // the first parameter of ESC [ number ~, or 0 for ESC [ final and ESC O final
  char final;
  unsigned char scanCode;
};

// clang-format off
constexpr std::array<KeyCode, 38> kKeyCodes = {{
    // Cursor keys, Home, End (ESC [ final, or ESC O final in application mode)
    {0, 'A', 72}, {0, 'B', 80}, {0, 'C', 77}, {0, 'D', 75}, {0, 'H', 71}, {0, 'F', 79},
    // F1 to F4 (ESC O final)
    {0, 'P', 59}, {0, 'Q', 60}, {0, 'R', 61}, {0, 'S', 62},
    // The same with a modifier (ESC [ 1 ; modifier final)
    {1, 'A', 72}, {1, 'B', 80}, {1, 'C', 77}, {1, 'D', 75}, {1, 'H', 71}, {1, 'F', 79},
    {1, 'P', 59}, {1, 'Q', 60},
    // Home, End, Ins, Del, PgUp, PgDn (ESC [ number ~)
    {1, '~', 71}, {7, '~', 71}, {4, '~', 79}, {8, '~', 79}, {2, '~', 82}, {3, '~', 83},
    {5, '~', 73}, {6, '~', 81},
    // F1 to F12 (ESC [ number ~)
    {11, '~', 59}, {12, '~', 60}, {13, '~', 61}, {14, '~', 62}, {15, '~', 63}, {17, '~', 64},
    {18, '~', 65}, {19, '~', 66}, {20, '~', 67}, {21, '~', 68}, {23, '~', 133}, {24, '~', 134},
}};
// clang-format on

// The whole of `text` as a number, or -1.
int wholeNumber(std::string_view text) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
    return -1;
  }
  return value;
}

}  // namespace

std::string cursorPosition(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string cursorUp(int rows) {
  return "\x1b[" + std::to_string(rows) + "A";
}

std::string cursorColumn(int column) {
  return "\x1b[" + std::to_string(column) + "G";
}

std::string scrollRegion(int top, int bottom) {
  return "\x1b[" + std::to_string(top) + ";" + std::to_string(bottom) + "r";
}

std::string rendition(Attribute attribute) {
  if (attribute == kOrdinaryText) {
    return std::string(kResetRendition);
  }
  std::string sequence = "\x1b[0;";
  if (attribute & 0x80) {
    sequence += "5;";
  }
  sequence += std::to_string(kForegroundCodes[attribute & 0x0F]);
  const int background = (attribute >> 4) & 0x07;
  if (background != 0) {
    sequence += ';';
    sequence += std::to_string(kBackgroundCodes[background]);
  }
  return sequence + "m";
}

std::optional<CursorPosition> parseCursorReport(std::string_view reply) {
  if (reply.size() < 6 || reply.substr(0, 2) != "\x1b[" || reply.back() != 'R') {
    return std::nullopt;
  }
  const std::string_view numbers = reply.substr(2, reply.size() - 3);
  const std::size_t separator = numbers.find(';');
  if (separator == std::string_view::npos) {
    return std::nullopt;
  }
  const int row = wholeNumber(numbers.substr(0, separator));
  const int column = wholeNumber(numbers.substr(separator + 1));
  if (row < 1 || column < 1) {
    return std::nullopt;
  }
  return CursorPosition{row, column};
}

bool isFinalByte(unsigned char byte) {
  return byte >= 0x40 && byte <= 0x7E;
}

std::string keyForSequence(std::string_view sequence) {
  const std::string escapeKey(1, kEscape);
  if (sequence.size() < 3 || sequence[0] != kEscape) {
    return escapeKey;
  }
  const char final = sequence.back();
  int number = 0;
  if (sequence[1] == '[') {
    const std::string_view parameters = sequence.substr(2, sequence.size() - 3);
    if (!parameters.empty()) {
      number = wholeNumber(parameters.substr(0, parameters.find(';')));
    }
  } else if (sequence[1] != 'O' || sequence.size() != 3) {
    return escapeKey;
  }
  for (const KeyCode& code : kKeyCodes) {
    if (code.number == number && code.final == final) {
      return std::string{'\0', static_cast<char>(code.scanCode)};
    }
  }
  return escapeKey;
}

}  // namespace wadroll::terminal

/*
 * Checks the terminal sequence builders and parsers against literal byte strings, with no terminal
 * involved. The builders' output is compared with the exact sequence expected, while the parsers
 * are also fed malformed or unknown input to pin down what they refuse. The tests share no state,
 * so a new case is just another row in a table.
 */
#include "posix/terminal_sequences.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace wadroll::terminal {
namespace {

using testing::visible;

TEST(TerminalSequences, RenditionGivesEachScreenColourItsAnsiColour) {
  struct Case {
    Attribute attribute;
    std::string sgr;
  };
  // Bits 0 to 3 pick the foreground, bits 4 to 6 the background, bit 7 blinking. 0x1E splits into
  // 14 and 1, giving 93 and 44. 0x87 differs from ordinary text only in bit 7, yet spells out 37
  // because the short reset is for exactly 0x07.
  const Case cases[] = {
      {0x07, "\x1b[0m"},        // light grey on black: the terminal's ordinary text
      {0x00, "\x1b[0;30m"},     // black
      {0x01, "\x1b[0;34m"},     // blue
      {0x02, "\x1b[0;32m"},     // green
      {0x03, "\x1b[0;36m"},     // cyan
      {0x04, "\x1b[0;31m"},     // red
      {0x05, "\x1b[0;35m"},     // magenta
      {0x06, "\x1b[0;33m"},     // brown
      {0x08, "\x1b[0;90m"},     // dark grey
      {0x09, "\x1b[0;94m"},     // light blue
      {0x0C, "\x1b[0;91m"},     // light red
      {0x0E, "\x1b[0;93m"},     // yellow
      {0x0F, "\x1b[0;97m"},     // white
      {0x84, "\x1b[0;5;31m"},   // blinking red
      {0x87, "\x1b[0;5;37m"},   // blinking light grey
      {0x1E, "\x1b[0;93;44m"},  // yellow on blue
  };
  for (const Case& test : cases) {
    EXPECT_EQ(visible(rendition(test.attribute)), visible(test.sgr))
        << "attribute " << int{test.attribute};
  }
}

TEST(TerminalSequences, CursorMovesAndScrollRegion) {
  EXPECT_EQ(visible(cursorPosition(9, 59)), visible("\x1b[9;59H"));
  EXPECT_EQ(visible(cursorUp(3)), visible("\x1b[3A"));
  EXPECT_EQ(visible(cursorColumn(76)), visible("\x1b[76G"));
  EXPECT_EQ(visible(scrollRegion(1, 24)), visible("\x1b[1;24r"));
}

TEST(TerminalSequences, CursorReportIsReadOnlyInItsExactForm) {
  struct Case {
    std::string reply;
    std::optional<CursorPosition> position;
  };
  // "2;5;7" is split at its first semicolon, and "5;7" then fails as a whole number. Row 0 parses
  // but is refused, since positions count from 1.
  const Case cases[] = {
      {"\x1b[12;34R", CursorPosition{12, 34}},
      {"\x1b[1;1R", CursorPosition{1, 1}},
      {"\x1b[12R", std::nullopt},
      {"\x1b[;5R", std::nullopt},
      {"\x1b[a;5R", std::nullopt},
      {"\x1b[0;5R", std::nullopt},
      {"\x1b[2;5;7R", std::nullopt},
      {"x[12;34R", std::nullopt},
      {"\x1b[12;34", std::nullopt},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(parseCursorReport(test.reply), test.position) << visible(test.reply);
  }
}

TEST(TerminalSequences, KeySequencesBecomeThePcKeyboardsTwoByteKeys) {
  struct Case {
    std::string sequence;
    std::string key;
  };
  using namespace std::string_literals;
  // The s suffix keeps the leading zero byte, at which a plain literal would end. The second byte
  // is the scan code: 'H' is 72, cursor up. The last three sequences match no table entry and fall
  // back to escape.
  const Case cases[] = {
      {"\x1b[A", "\0H"s},    {"\x1b[B", "\0P"s},    {"\x1b[C", "\0M"s},   {"\x1b[D", "\0K"s},
      {"\x1bOA", "\0H"s},    {"\x1b[1;5D", "\0K"s}, {"\x1b[H", "\0G"s},   {"\x1b[4~", "\0O"s},
      {"\x1b[2~", "\0R"s},   {"\x1b[3~", "\0S"s},   {"\x1b[5~", "\0I"s},  {"\x1b[6~", "\0Q"s},
      {"\x1bOP", "\0;"s},    {"\x1b[15~", "\0?"s},  {"\x1b[21~", "\0D"s}, {"\x1b[24~", "\0\x86"s},
      {"\x1b[200~", "\x1b"}, {"\x1b[Z", "\x1b"},    {"\x1bOx", "\x1b"},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(visible(keyForSequence(test.sequence)), visible(test.key)) << visible(test.sequence);
  }
}

}  // namespace
}  // namespace wadroll::terminal

/*
 * Drives a Screen through locate, printLine, setForeground and startCursorAt. It compares the
 * changes printLine returns with the cells, cursor and colours the screen holds afterwards, so the
 * two accounts of one print are checked against each other. The tables of cases build a new Screen
 * for each entry, so no entry depends on what an earlier one left behind.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "platform/run_error.h"

namespace wadroll {
namespace {

using Kind = ScreenChange::Kind;
using testing::visible;

// The bytes of one row, columns 1 to 80.
std::string rowText(const Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= Screen::kColumns; ++column) {
    text.push_back(static_cast<char>(screen.cell(row, column).byte));
  }
  return text;
}

// A row of blanks with `text` put in from `column` on.
std::string rowWith(int column, std::string_view text) {
  std::string row(Screen::kColumns, ' ');
  // Replacing as many blanks as `text` has bytes keeps the row 80 wide, provided the text ends by
  // column 80: "C'98" at column 76 fills columns 76 to 79.
  row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return row;
}

// The attribute is fixed at 0x07, so it fits only prints made before any setForeground.
ScreenChange textAt(int row, int column, std::string bytes) {
  return {Kind::Text, row, column, std::move(bytes), 0x07};
}

// Changes are compared whole, so the zero row and column and the empty bytes are part of what is
// expected.
const ScreenChange kScroll{Kind::ScrollWindow, 0, 0, {}, 0x07};

struct PrintCase {
  const char* name;
  CursorPosition start;
  std::string text;
  std::vector<ScreenChange> changes;
  CursorPosition end;
  std::vector<std::pair<int, std::string>> rows;  // rows as they read afterwards
};

TEST(Screen, PrintLineWritesAtTheCursorThenEndsTheLine) {
  const std::string eighty(80, 'x');
  // The room left in a row is 81 minus the column: ten bytes just fit from column 71, but from
  // column 75 there is room for six, so they start in the next row. Where a case ends in a scroll,
  // the rows are given as they read after it: text printed in row 24 is looked for in row 23.
  const std::vector<PrintCase> cases = {
      {"fits at column 76 of row 23",
       {23, 76},
       "C'98",
       {textAt(23, 76, "C'98")},
       {24, 1},
       {{23, rowWith(76, "C'98")}, {24, rowWith(1, "")}}},
      {"row 24 scrolls the window",
       {24, 76},
       "C'98",
       {textAt(24, 76, "C'98"), kScroll},
       {24, 1},
       {{23, rowWith(76, "C'98")}, {24, rowWith(1, "")}}},
      {"too long for the room left moves down first",
       {5, 75},
       "0123456789",
       {textAt(6, 1, "0123456789")},
       {7, 1},
       {{5, rowWith(1, "")}, {6, rowWith(1, "0123456789")}}},
      {"exactly the room left stays in the row",
       {5, 71},
       "0123456789",
       {textAt(5, 71, "0123456789")},
       {6, 1},
       {{5, rowWith(71, "0123456789")}}},
      {"a full row ends the line once",
       {3, 1},
       eighty,
       {textAt(3, 1, eighty)},
       {4, 1},
       {{3, eighty}, {4, rowWith(1, "")}}},
      {"a longer text goes on in the next row",
       {3, 1},
       eighty + "abcde",
       {textAt(3, 1, eighty), textAt(4, 1, "abcde")},
       {5, 1},
       {{3, eighty}, {4, rowWith(1, "abcde")}}},
      {"an empty text only ends the line", {7, 40}, "", {}, {8, 1}, {{7, rowWith(1, "")}}},
      {"row 25 lies below the window, which scrolls",
       {25, 1},
       "ab",
       {textAt(25, 1, "ab"), kScroll},
       {24, 1},
       {{25, rowWith(1, "ab")}, {24, rowWith(1, "")}}},
  };
  for (const PrintCase& test : cases) {
    SCOPED_TRACE(test.name);
    Screen screen;
    screen.locate(test.start.row, test.start.column);
    EXPECT_EQ(screen.printLine(test.text), test.changes);
    EXPECT_EQ(screen.cursor(), test.end);
    for (const auto& [row, text] : test.rows) {
      EXPECT_EQ(visible(rowText(screen, row)), visible(text)) << "row " << row;
    }
  }
}

TEST(Screen, ScrollingMovesRowsOneToTwentyFourUpAndBlanksRowTwentyFour) {
  Screen screen;
  // Row 25 is filled first because ending a line there scrolls rows 1 to 24; after the loop it
  // would shift the numbered rows.
  screen.locate(25, 1);
  screen.printLine("row 25");  // scrolls the still empty window
  // Stops at 23, since ending a line in row 24 would already scroll.
  for (int row = 1; row <= 23; ++row) {
    screen.locate(row, 1);
    screen.printLine("row " + std::to_string(row));
  }
  // Set only now, so that 0x84 marks the last text and the new blanks apart from the older cells.
  screen.setForeground(20);
  screen.locate(24, 1);
  screen.printLine("last");
  // Each row now reads what the row below it held: row 22 shows "row 23", and "row 1" is gone.
  for (int row = 1; row <= 22; ++row) {
    EXPECT_EQ(rowText(screen, row), rowWith(1, "row " + std::to_string(row + 1)));
  }
  EXPECT_EQ(rowText(screen, 23), rowWith(1, "last"));
  EXPECT_EQ(screen.cell(23, 1).attribute, 0x84);
  EXPECT_EQ(rowText(screen, 24), rowWith(1, ""));
  EXPECT_EQ(screen.cell(24, 80).attribute, 0x84) << "blanks in the current colours";
  EXPECT_EQ(rowText(screen, 25), rowWith(1, "row 25"));
}

TEST(Screen, ForegroundSetsTheAttributeOfLaterBytes) {
  struct Case {
    int colour;
    Attribute attribute;
  };
  // Colours 0 to 15 are the attribute itself; from 16 on, 16 is taken off and 0x80 added, so 20
  // gives 4 + 0x80 = 0x84.
  for (const Case& test : {Case{7, 0x07}, Case{0, 0x00}, Case{2, 0x02}, Case{15, 0x0F},
                           Case{16, 0x80}, Case{20, 0x84}, Case{31, 0x8F}}) {
    Screen screen;
    screen.setForeground(test.colour);
    screen.locate(1, 1);
    screen.printLine("x");
    EXPECT_EQ(screen.cell(1, 1).attribute, test.attribute) << "colour " << test.colour;
    EXPECT_EQ(screen.cell(1, 2).attribute, 0x07) << "cells not written keep theirs";
  }
}

TEST(Screen, OutOfRangeCursorOrColourRaisesIllegalFunctionCall) {
  struct Position {
    int row;
    int column;
  };
  // Each pair breaks a single limit, so a missing check on one side cannot hide behind another.
  for (const Position& bad : {Position{0, 1}, Position{1, 81}, Position{26, 1}, Position{1, 0}}) {
    Screen screen;
    screen.locate(3, 4);
    try {
      screen.locate(bad.row, bad.column);
      ADD_FAILURE() << "locate " << bad.row << "," << bad.column << " was accepted";
    } catch (const RunError& failure) {
      EXPECT_EQ(failure.number(), ErrorNumber::IllegalFunctionCall);
      EXPECT_EQ(failure.location(), 0x0700);
    }
    // A refused locate must leave the cursor where the accepted one put it.
    EXPECT_EQ(screen.cursor(), (CursorPosition{3, 4}));
  }
  for (int bad : {32, -1}) {
    Screen screen;
    try {
      screen.setForeground(bad);
      ADD_FAILURE() << "colour " << bad << " was accepted";
    } catch (const RunError& failure) {
      EXPECT_EQ(failure.number(), ErrorNumber::IllegalFunctionCall);
      EXPECT_EQ(failure.location(), 0x0800);
    }
    EXPECT_EQ(screen.foreground(), Screen::kStartForeground);
  }
  // The outermost accepted values; row 25 can be located although it lies below the scrolling
  // window.
  Screen screen;
  EXPECT_NO_THROW(screen.locate(25, 80));
  EXPECT_NO_THROW(screen.setForeground(31));
  EXPECT_NO_THROW(screen.setForeground(0));
}

TEST(Screen, CursorFoundOnTheTerminalIsMovedIntoTheWindow) {
  struct Case {
    CursorPosition found;
    CursorPosition start;
  };
  // Out-of-range positions are clamped here, not refused: row 40, column 132 becomes 24, 80, and
  // even row 25 is drawn up to 24.
  for (const Case& test : {Case{{5, 10}, {5, 10}}, Case{{24, 80}, {24, 80}}, Case{{25, 1}, {24, 1}},
                           Case{{40, 132}, {24, 80}}}) {
    Screen screen;
    screen.startCursorAt(test.found);
    EXPECT_EQ(screen.cursor(), test.start) << test.found.row << "," << test.found.column;
  }
}

}  // namespace
}  // namespace wadroll

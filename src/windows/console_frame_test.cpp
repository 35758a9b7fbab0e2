/*
 * Checks the placement of frames without a console. Small builders make the screen changes that go
 * in and the buffer steps expected out; describe turns both frames into text, so a mismatch shows
 * as readable lines. The cases cover the mixing of colours, the screen fixed at an origin, text
 * that follows the cursor down to the buffer's end, and bytes that are not printable.
 */
#include "windows/console_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace wadroll {
namespace {

using testing::visible;

// The kind is left at its default, which has to be Text for the bytes to be placed at all.
ScreenChange text(int row, int column, std::string bytes) {
  ScreenChange change;
  change.row = row;
  change.column = column;
  change.bytes = std::move(bytes);
  return change;
}

ScreenChange windowScroll() {
  ScreenChange change;
  change.kind = ScreenChange::Kind::ScrollWindow;
  return change;
}

BufferStep cells(int x, int y, std::string bytes, std::uint16_t attributes) {
  BufferStep step;
  step.at = {x, y};
  step.bytes = std::move(bytes);
  step.attributes = attributes;
  return step;
}

// `right` and `bottom` name the last column and row that move, so a buffer of 80 by 300 is written
// as 79 and 299.
BufferStep scroll(BufferCell at, int right, int bottom, int rows, std::uint16_t attributes) {
  BufferStep step;
  step.kind = BufferStep::Kind::Scroll;
  step.at = at;
  step.right = right;
  step.bottom = bottom;
  step.rows = rows;
  step.attributes = attributes;
  return step;
}

// Only the fields that matter to a step's kind are printed, so a comparison of two descriptions
// ignores the rest, such as `rows` in a step of cells.
std::string describe(const BufferFrame& frame) {
  std::string text;
  for (const BufferStep& step : frame.steps) {
    text += step.kind == BufferStep::Kind::Cells ? "cells " : "scroll ";
    text += "(" + std::to_string(step.at.x) + "," + std::to_string(step.at.y) + ") ";
    if (step.kind == BufferStep::Kind::Cells) {
      text += "\"" + visible(step.bytes) + "\"";
    } else {
      text += "to (" + std::to_string(step.right) + "," + std::to_string(step.bottom) + ") up " +
              std::to_string(step.rows);
    }
    text += " attr " + std::to_string(step.attributes) + "\n";
  }
  return text + "cursor (" + std::to_string(frame.cursor.x) + "," + std::to_string(frame.cursor.y) +
         ")\n";
}

TEST(ConsoleAttributes, OrdinaryTextAndBlackBackgroundAreTheConsolesOwnColours) {
  struct Case {
    Attribute attribute;
    std::uint16_t found;
    std::uint16_t expected;
  };
  const Case cases[] = {
      {0x07, 0x07, 0x07},  // light grey on black in a console of the same colours
      {0x07, 0x1E, 0x1E},  // ordinary text is the console's yellow on blue
      {0x0E, 0x1F, 0x1E},  // yellow keeps the console's blue background
      {0x4F, 0x1F, 0x4F},  // white on red is white on red anywhere
      {0x17, 0x0A, 0x17},  // light grey on blue is not ordinary text
      {0x8C, 0x07, 0x0C},  // blinking light red: the console cannot blink
      {0x87, 0x2A, 0x27},  // blinking light grey is no longer the ordinary colours
  };
  for (const Case& c : cases) {
    EXPECT_EQ(consoleAttributes(c.attribute, c.found), c.expected)
        << "attribute " << int(c.attribute) << " in a console of " << c.found;
  }
}

TEST(ConsoleFrame, TopLeftCellsStayWhereTheFirstFrameFoundTheWindow) {
  // Text before and after a window scroll, so the order of the steps is checked too: "C'98" is
  // drawn first and moves up with the scroll, while the text on row 24 is drawn into the row that
  // came free.
  const std::vector<ScreenChange> changes = {text(3, 10, "C'98"), windowScroll(),
                                             text(24, 1, "a\x01\x7f")};
  const BufferFrame frame = frameAtTopLeft(changes, 0x0C, {25, 1}, {0, 40}, 0x07);
  // With the origin at row 40, screen row 3, column 10 is cell (9,42). The scroll covers rows 40
  // to 63, and the cursor on screen row 25 goes to row 64, just below it.
  const BufferFrame expected{
      {cells(9, 42, "C'98", 0x0C), scroll({0, 40}, 79, 63, 1, 0x0C), cells(0, 63, "a??", 0x0C)},
      {0, 64}};
  EXPECT_EQ(describe(frame), describe(expected));
}

TEST(ConsoleFrame, LinesFromTheCursorGoDownAndScrollTheBufferAtItsBottom) {
  struct Case {
    const char* name;
    std::vector<ScreenChange> changes;
    CursorPosition from;
    CursorPosition to;
    BufferCell cursor;  // the console's, where `from` stands
    BufferFrame expected;
  };
  // The cursor is filled in for each case in the loop. The buffer is higher than a window, as with
  // a scrollback, and its last row is 299.
  BufferView view{80, 300, {}, {0, 0}};
  // In the last case row 1 stands at 299 and the cursor must reach row 3, so 299 + 3 - 1 - 299 = 2
  // rows scroll off; row 1 then lies at 297, and the cursor ends on 299.
  const Case cases[] = {
      {"a line at the cursor",
       {text(5, 1, "Usage")},
       {5, 1},
       {6, 1},
       {0, 100},
       {{cells(0, 100, "Usage", 0x07)}, {0, 101}}},
      {"the rows count from the console's cursor, not from its number",
       {text(26, 1, "one"), text(27, 1, "two")},
       {25, 7},
       {28, 1},
       {6, 10},
       {{cells(0, 11, "one", 0x07), cells(0, 12, "two", 0x07)}, {0, 13}}},
      {"text after the cursor in its row",
       {text(2, 4, "tail")},
       {2, 4},
       {3, 1},
       {3, 7},
       {{cells(3, 7, "tail", 0x07)}, {0, 8}}},
      {"the last row of the buffer: everything moves up for the next line",
       {text(24, 1, "last")},
       {24, 1},
       {25, 1},
       {0, 299},
       {{scroll({0, 0}, 79, 299, 1, 0x07), cells(0, 298, "last", 0x07)}, {0, 299}}},
      {"two rows below the buffer",
       {text(1, 1, "a"), text(2, 1, "b")},
       {1, 1},
       {3, 1},
       {0, 299},
       {{scroll({0, 0}, 79, 299, 2, 0x07), cells(0, 297, "a", 0x07), cells(0, 298, "b", 0x07)},
        {0, 299}}},
  };
  for (const Case& c : cases) {
    view.cursor = c.cursor;
    // Attribute and found colours are both 0x07, so these cases turn on placement alone.
    EXPECT_EQ(describe(frameFromCursor(c.changes, 0x07, c.from, c.to, view, 0x07)),
              describe(c.expected))
        << c.name;
  }
}

TEST(ConsoleFrame, ControlBytesShowAsQuestionMarksAndHighBytesAsThemselves) {
  BufferView view{80, 25, {0, 0}, {0, 0}};
  const BufferFrame frame =
      frameFromCursor({text(1, 1, "\t\xc4\xc4\x1b[0m")}, 0x07, {1, 1}, {2, 1}, view, 0x07);
  // Guards the index below, and shows that control bytes neither split the run nor cause a scroll.
  ASSERT_EQ(frame.steps.size(), 1u);
  // The tab and the escape byte each take exactly one cell, and the rest of the escape sequence
  // shows as plain text instead of acting on the console.
  EXPECT_EQ(visible(frame.steps[0].bytes), visible("?\xc4\xc4?[0m"));
}

}  // namespace
}  // namespace wadroll

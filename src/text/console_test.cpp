#include "text/console.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/testing/fake_keyboard.h"
#include "platform/testing/memory_display.h"
#include "platform/testing/memory_streams.h"
#include "platform/run_error.h"

namespace wadroll {
namespace {

using Frame = MemoryDisplay::Frame;

// A console whose standard output is a terminal, and what it had drawn.
struct AtATerminal {
  MemoryStandardOutput output{true};
  FakeKeyboard keyboard;
  MemoryDisplay display;
  Console console{output, keyboard, display};
};

ScreenChange text(int row, int column, std::string bytes, Attribute attribute = 0x07) {
  return {ScreenChange::Kind::Text, row, column, std::move(bytes), attribute};
}

TEST(Console, RedirectedOutputGetsTheTextAndALineEndAndTheDisplayNothing) {
  MemoryStandardOutput output(false);
  FakeKeyboard keyboard;
  MemoryDisplay display;
  Console console(output, keyboard, display);
  console.locate(9, 59);
  console.setForeground(20);
  console.printLine("C'98");
  console.printLine("");
  EXPECT_EQ(output.bytes(), "C'98\r\n\r\n");
  EXPECT_TRUE(display.frames.empty());
  EXPECT_EQ(display.cursorQuestions, 0);
  // The screen's cursor and colour still follow locate and setForeground.
  EXPECT_EQ(console.screen().cursor(), (CursorPosition{9, 59}));
  EXPECT_EQ(console.screen().attribute(), 0x84);
  EXPECT_THROW(console.locate(0, 1), RunError);
  EXPECT_THROW(console.setForeground(32), RunError);
}

TEST(Console, ALocateFirstDrawsEveryLineOnTheTopLeftCellsWithoutAskingForTheCursor) {
  AtATerminal t;
  t.display.cursor = CursorPosition{5, 10};
  t.console.locate(24, 1);
  t.console.setForeground(4);
  t.console.printLine("end");
  EXPECT_EQ(t.display.cursorQuestions, 0);
  const ScreenChange scroll{ScreenChange::Kind::ScrollWindow, 0, 0, "", 0x04};
  EXPECT_EQ(t.display.frames,
            (std::vector<Frame>{{false, {text(24, 1, "end", 0x04), scroll}, 0x04, {}, {24, 1}}}));
}

// On a terminal smaller than the screen the top left cells show what it has room for: text
// past its last column is cut, a row below its last is left out, the cursor stays inside.
TEST(Console, TheTopLeftCellsAreClippedToATerminalSmallerThanTheScreen) {
  const struct {
    const char* what;
    std::optional<VisibleSize> size;
    CursorPosition at;
    Frame frame;
  } cases[] = {
      {"size unknown", std::nullopt, {23, 76}, {false, {text(23, 76, "C'98")}, 0x07, {}, {24, 1}}},
      {"room enough", VisibleSize{25, 80}, {23, 76}, {false, {text(23, 76, "C'98")}, 0x07, {}, {24, 1}}},
      {"cut at the last column", VisibleSize{20, 60}, {5, 58}, {false, {text(5, 58, "C'9")}, 0x07, {}, {6, 1}}},
      {"right of the last column", VisibleSize{20, 60}, {5, 61}, {false, {}, 0x07, {}, {6, 1}}},
      {"below the last row", VisibleSize{20, 60}, {21, 1}, {false, {}, 0x07, {}, {20, 1}}},
      {"in the last cell", VisibleSize{20, 60}, {20, 60}, {false, {text(20, 60, "C")}, 0x07, {}, {20, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AtATerminal t;
    t.display.size = c.size;
    t.console.locate(c.at.row, c.at.column);
    t.console.printLine("C'98");
    EXPECT_EQ(t.display.frames, std::vector<Frame>{c.frame});
    EXPECT_EQ(t.console.screen().cell(c.at.row, c.at.column).byte, 'C') << "the screen keeps it all";
  }
}

// Lines from the cursor are the terminal's to wrap and scroll, as any program's output is.
TEST(Console, LinesFromTheCursorAreNotClipped) {
  AtATerminal t;
  t.display.size = VisibleSize{5, 10};
  t.display.cursor = CursorPosition{5, 1};
  t.console.printLine("a line longer than ten");
  EXPECT_EQ(t.display.frames,
            (std::vector<Frame>{{true, {text(5, 1, "a line longer than ten")}, 0x07, {5, 1}, {6, 1}}}));
}

// The rows of a from-cursor frame go on counting past the window's scrolls, and each frame
// starts where the one before it left the terminal's cursor.
TEST(Console, LinesWithoutLocateStartAtTheFoundCursorAndCountRowsOnPastScrolls) {
  AtATerminal t;
  t.display.cursor = CursorPosition{24, 1};
  t.console.printLine("a");
  t.console.locate(23, 1);
  t.console.printLine("b");
  t.console.printLine("c");
  EXPECT_EQ(t.display.cursorQuestions, 1);
  EXPECT_EQ(t.display.frames, (std::vector<Frame>{
                                  {true, {text(24, 1, "a")}, 0x07, {24, 1}, {25, 1}},
                                  {true, {text(24, 1, "b")}, 0x07, {25, 1}, {25, 1}},
                                  {true, {text(25, 1, "c")}, 0x07, {25, 1}, {26, 1}},
                              }));
}

TEST(Console, WithoutAnAnswerTheLinesStartInTheTopRow) {
  AtATerminal t;
  t.console.printLine("ab");
  t.console.printLine("c");
  EXPECT_EQ(t.display.cursorQuestions, 1) << "asked once at most";
  EXPECT_EQ(t.display.frames, (std::vector<Frame>{
                                  {true, {text(1, 1, "ab")}, 0x07, {1, 1}, {2, 1}},
                                  {true, {text(2, 1, "c")}, 0x07, {2, 1}, {3, 1}},
                              }));
}

TEST(Console, GiveBackGivesBackTheDisplayAndTheKeyboard) {
  AtATerminal t;
  t.console.giveBack();
  t.console.giveBack();
  EXPECT_EQ(t.display.givenBack, 2);
  EXPECT_EQ(t.keyboard.releases, 2);
}

}  // namespace
}  // namespace wadroll

/*
 * Runs the banner on in-memory output, keyboard, display and clock, so that its result is
 * repeatable. The clock's time fixes what a pass draws, and the queued keys decide how many passes
 * there are. The tests look at the whole screen and the frame drawn, at the bytes and polls of
 * several passes, and at a stop signal that arrives before the first.
 */
#include "classic/banner/banner_screen.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_keyboard.h"
#include "platform/testing/memory_display.h"
#include "platform/testing/memory_streams.h"
#include "platform/platform.h"
#include "platform/run_error.h"
#include "platform/stop_signals.h"

namespace wadroll {
namespace {

using testing::visible;

TEST(BannerScreen, OnePassAtMidnightWritesTheMarkAtRow9Column59InGreen) {
  MemoryStandardOutput output(true);
  FakeKeyboard keyboard;
  keyboard.keys = {FakeKeyboard::key("x")};
  MemoryDisplay display;
  Console console(output, keyboard, display);
  FakeClock clock({0, 0, 0, 0});
  runBannerScreen(console, clock);

  const Screen& screen = console.screen();
  const Screen untouched;
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      // The four characters of the mark fill columns 59 to 62, which keeps the index column - 59
      // between 0 and 3.
      const bool inMark = row == 9 && column >= 59 && column <= 62;
      const Cell expected = inMark
                                ? Cell{static_cast<unsigned char>(kBannerMark[column - 59]), 0x02}
                                : untouched.cell(row, column);
      ASSERT_EQ(screen.cell(row, column), expected) << "row " << row << ", column " << column;
    }
  }
  // printLine ends the line, so the cursor stands at the start of the row below the mark.
  EXPECT_EQ(screen.cursor(), (CursorPosition{10, 1}));
  // One frame on the top left cells, the mark in green and the cursor below it.
  const ScreenChange mark{ScreenChange::Kind::Text, 9, 59, "C'98", 0x02};
  EXPECT_EQ(display.frames,
            (std::vector<MemoryDisplay::Frame>{{false, {mark}, 0x02, {}, {10, 1}}}));
  EXPECT_EQ(output.bytes(), "") << "the display draws, not the console";
  EXPECT_EQ(keyboard.polls, 1);
}

TEST(BannerScreen, PassesGoOnUntilAKeyOrTheEndOfInput) {
  struct Case {
    const char* name;
    std::deque<KeyPoll> keys;
    int passes;
  };
  // The two-byte key is built with its length, as its leading zero byte would otherwise end the
  // string at once.
  const Case cases[] = {
      {"key at once", {FakeKeyboard::key("\x03")}, 1},
      {"input used up at once", {FakeKeyboard::inputEnded()}, 1},
      {"key on the third poll",
       {FakeKeyboard::noKey(), FakeKeyboard::noKey(), FakeKeyboard::key(std::string("\0H", 2))},
       3},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    MemoryStandardOutput output(false);
    FakeKeyboard keyboard;
    keyboard.keys = test.keys;
    MemoryDisplay display;
    Console console(output, keyboard, display);
    FakeClock clock({12, 0, 0, 50});
    runBannerScreen(console, clock);
    std::string lines;
    for (int pass = 0; pass < test.passes; ++pass) {
      lines += "C'98\r\n";
    }
    // The poll comes after the printing, so the pass that finds the key has written its line too:
    // three polls, three lines.
    EXPECT_EQ(visible(output.bytes()), visible(lines));
    EXPECT_EQ(keyboard.polls, test.passes);
  }
}

// The signal is raised before the run, so the check that opens the first pass throws before
// anything is drawn.
TEST(BannerScreen, StopSignalEndsItBeforeTheNextPass) {
  installStopHandlers();
  raise(SIGTERM);
  MemoryStandardOutput output(true);
  FakeKeyboard keyboard;
  MemoryDisplay display;
  Console console(output, keyboard, display);
  FakeClock clock;
  try {
    runBannerScreen(console, clock);
    // This records a failure without leaving the test, so the pending signal is still cleared
    // below if the banner returns.
    ADD_FAILURE() << "the banner went on";
  } catch (const StopRequested& stop) {
    EXPECT_EQ(stop.signal, SIGTERM);
  }
  clearPendingStopSignal();
  EXPECT_EQ(output.bytes(), "");
}

}  // namespace
}  // namespace wadroll

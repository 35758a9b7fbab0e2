// Display: draws the console's screen on a terminal. The console decides where its lines go and
// which kind of frame shows a change; the display turns the frame into what the terminal needs,
// in one write, and tells where the terminal's cursor is. posix/display.h does it with escape
// sequences; platform/testing/memory_display.h records the frames for tests.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace wadroll {

// The visible screen of a terminal, in cells.
struct VisibleSize {
  int rows = 25;
  int columns = 80;
  bool operator==(const VisibleSize&) const = default;
};

class Display {
 public:
  virtual ~Display() = default;
  // How many rows and columns the terminal shows now, when it tells.
  virtual std::optional<VisibleSize> visibleSize() = 0;
  // Where the terminal's cursor is, when the terminal tells within `wait`.
  virtual std::optional<CursorPosition> findCursor(std::chrono::milliseconds wait) = 0;
  // Shows `changes` on the top left 80 by 25 cells of the visible screen, screen row r on the
  // terminal's row r, all in `attribute`; ends in the default colours with the terminal's
  // cursor at `cursor`. A display may show these frames on a screen of their own, as
  // full-screen programs do, which leaveFullScreen and giveBack leave.
  virtual void drawAtTopLeft(const std::vector<ScreenChange>& changes, Attribute attribute,
                             CursorPosition cursor) = 0;
  // Shows the Text changes by moves relative to the terminal's cursor, which stands at `from`:
  // rows count down from the row the run started in, with no bottom (a row below the terminal's
  // last scrolls the terminal), so only their differences matter. All in `attribute`; ends in
  // the default colours with the terminal's cursor at `to`.
  virtual void drawFromCursor(const std::vector<ScreenChange>& changes, Attribute attribute,
                              CursorPosition from, CursorPosition to) = 0;
  // The terminal's own screen and cursor again, as they were before the first drawAtTopLeft,
  // when the frames went to a screen of their own; what is written next stays after the run.
  // A display that draws on the screen as it is has nothing to leave. Safe to call more than
  // once.
  virtual void leaveFullScreen() {}
  // The default colours again, when anything was drawn, and the full screen left. Safe to call
  // more than once.
  virtual void giveBack() = 0;
};

}  // namespace wadroll

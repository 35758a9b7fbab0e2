// ConsoleDisplay: the console's frames drawn into the Windows console's screen buffer with the
// console API (windows/console_frame.h works out the calls); the cursor found by asking the
// console. While it lives the console's output code page is 437, the text screen's character
// set, so that bytes above 127 (the separator line's 196) show as that screen showed them;
// giveBack, the process's exit and a second stop put back the code page the run found.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/standard_output.h"

namespace wadroll {

class ConsoleDisplay : public Display {
 public:
  // Draws on the console of standard output (or `console`, for tests). The keyboard has no
  // part in finding the cursor here; the parameter keeps the platform's set-up alike.
  ConsoleDisplay(StandardOutput& output, Keyboard& keyboard,
                 HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE));

  // The console's window, the part of the screen buffer that shows.
  std::optional<VisibleSize> visibleSize() override;
  std::optional<CursorPosition> findCursor(std::chrono::milliseconds wait) override;
  void drawAtTopLeft(const std::vector<ScreenChange>& changes, Attribute attribute,
                     CursorPosition cursor) override;
  void drawFromCursor(const std::vector<ScreenChange>& changes, Attribute attribute,
                      CursorPosition from, CursorPosition to) override;
  void giveBack() override;

 private:
  HANDLE console_;
  std::uint16_t foundAttributes_ = 0x07;
  // The top left cell of the 80 by 25 cells, fixed by the first frame drawn there: moving the
  // cursor may scroll the console's window, and the screen must not move with it.
  std::optional<COORD> topLeft_;
};

}  // namespace wadroll

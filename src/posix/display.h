// TerminalDisplay: the console's frames as VT100/ECMA-48 sequences (terminal_sequences.h),
// written to standard output one write per frame; the cursor found by a cursor position
// report, read through the keyboard. Frames on the top left cells go to the terminal's alternate
// screen, so that the screen the run found comes back at its end, also at exit and on a second
// stop signal.
#pragma once

#include "textio/display.h"
#include "textio/keyboard.h"
#include "textio/standard_output.h"

namespace wadroll {

class TerminalDisplay : public Display {
 public:
  TerminalDisplay(StandardOutput& output, Keyboard& keyboard);
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  std::optional<CursorPosition> findCursor(std::chrono::milliseconds wait) override;
  void drawAtTopLeft(const std::vector<ScreenChange>& changes, Attribute attribute,
                     CursorPosition cursor) override;
  void drawFromCursor(const std::vector<ScreenChange>& changes, Attribute attribute,
                      CursorPosition from, CursorPosition to) override;
  void leaveFullScreen() override;
  void giveBack() override;

 private:
  StandardOutput& output_;
  Keyboard& keyboard_;
  bool drew_ = false;
  bool fullScreen_ = false;  // the alternate screen is shown
};

}  // namespace wadroll

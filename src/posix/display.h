// TerminalDisplay: the console's frames as VT100/ECMA-48 sequences (terminal_sequences.h),
// written to standard output one write per frame; the cursor found by a cursor position
// report, read through the keyboard.
#pragma once

#include "textio/display.h"
#include "textio/keyboard.h"
#include "textio/standard_output.h"

namespace wadroll {

class TerminalDisplay : public Display {
 public:
  TerminalDisplay(StandardOutput& output, Keyboard& keyboard);

  std::optional<CursorPosition> findCursor(std::chrono::milliseconds wait) override;
  void drawAtTopLeft(const std::vector<ScreenChange>& changes, Attribute attribute,
                     CursorPosition cursor) override;
  void drawFromCursor(const std::vector<ScreenChange>& changes, Attribute attribute,
                      CursorPosition from, CursorPosition to) override;
  void giveBack() override;

 private:
  StandardOutput& output_;
  Keyboard& keyboard_;
  bool drew_ = false;
};

}  // namespace wadroll

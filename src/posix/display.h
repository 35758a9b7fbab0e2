// TerminalDisplay: the console's frames as VT100/ECMA-48 sequences (terminal_sequences.h),
// written to standard output one write per frame; the cursor found by a cursor position
// report, read through the keyboard, and the terminal's size by TIOCGWINSZ. Frames on the top
// left cells go to the terminal's alternate screen, so that the screen the run found comes back
// at its end, also at exit and on a second stop signal. The screen's bytes are code page 437;
// a terminal that takes UTF-8 gets its characters in UTF-8, any other the bytes.
#pragma once

#include <unistd.h>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/standard_output.h"

namespace wadroll {

// What the display knows of the terminal that shows standard output.
struct TerminalTraits {
  int sizeFd = STDOUT_FILENO;  // asked for the terminal's size; -1: the size is unknown
  bool takesUtf8 = false;

  // The terminal of standard output, in the user's character set.
  static TerminalTraits ofStandardOutput();
};

// True when the user's locale (LC_ALL, LC_CTYPE, LANG), which tells programs the character set
// of the terminal they run in, is a UTF-8 one.
bool localeTakesUtf8();

class TerminalDisplay : public Display {
 public:
  TerminalDisplay(StandardOutput& output, Keyboard& keyboard,
                  TerminalTraits terminal = TerminalTraits::ofStandardOutput());
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  std::optional<VisibleSize> visibleSize() override;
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
  TerminalTraits terminal_;
  bool drew_ = false;
  bool fullScreen_ = false;  // the alternate screen is shown
};

}  // namespace wadroll

// Console: the 80-by-25 text screen and the keyboard. It keeps a model of the screen (cursor,
// text window of rows 1 to 24, colours) and draws it on the top left 80 by 25 cells of the
// terminal when standard output is one, one write per printLine; when standard output is
// redirected, printLine writes the text and CR LF there instead.
#pragma once

#include <chrono>
#include <string_view>

#include "textio/keyboard.h"
#include "textio/screen.h"
#include "textio/standard_output.h"

namespace wadroll {

class Console {
 public:
  // How long the console waits for the terminal to tell where its cursor is.
  static constexpr std::chrono::milliseconds kCursorReportWait{200};

  Console(StandardOutput& output, Keyboard& keyboard);

  // Writes `text` at the cursor in the current colours, then ends the line. The first
  // printLine before any locate asks the terminal where its cursor is (row 1, column 1 when no
  // answer comes).
  void printLine(std::string_view text);
  // Moves the cursor; the row must be 1 to 25 and the column 1 to 80, else RunError 5.
  void locate(int row, int column);
  // Sets the foreground for later output; 0 to 31 (16 to 31 blink), else RunError 5.
  void setForeground(int colour);
  // The next key without waiting for one.
  KeyPoll pollKey();
  // Gives the terminal back as the run found it: colours reset if the console drew on it, and
  // the keyboard out of raw mode. The cursor stays where the run left it. Safe to call more
  // than once.
  void giveBack();

  const Screen& screen() const { return screen_; }

 private:
  void findCursor();

  StandardOutput& output_;
  Keyboard& keyboard_;
  Screen screen_;
  bool cursorKnown_ = false;
  bool drew_ = false;
};

}  // namespace wadroll

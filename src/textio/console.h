// Console: the 80-by-25 text screen and the keyboard. It keeps a model of the screen (cursor,
// text window of rows 1 to 24, colours) and draws it on the terminal when standard output is
// one; when standard output is redirected, printLine writes the text and CR LF there instead.
#pragma once

#include <string_view>

#include "textio/keyboard.h"
#include "textio/standard_output.h"

namespace wadroll {

class Console {
 public:
  Console(StandardOutput& output, Keyboard& keyboard);

  // Writes `text` at the cursor in the current colours, then ends the line.
  void printLine(std::string_view text);
  // Moves the cursor; the row must be 1 to 25 and the column 1 to 80, else RunError 5.
  void locate(int row, int column);
  // Sets the foreground for later output; 0 to 31 (16 to 31 blink), else RunError 5.
  void setForeground(int colour);
  // The next key without waiting for one.
  KeyPoll pollKey();
  // Gives the terminal back as the run found it, if the console drew on it: colours reset,
  // cursor shown, keyboard out of raw mode. Safe to call more than once.
  void giveBack();
};

}  // namespace wadroll

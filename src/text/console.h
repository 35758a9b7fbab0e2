// Console: the 80-by-25 text screen and the keyboard. It keeps a model of the screen (cursor,
// text window of rows 1 to 24, colours) and has the display draw its changes when standard
// output is a terminal, one frame per printLine; when standard output is redirected, printLine
// writes the text and CR LF there instead.
//
// How the screen lies on a terminal of any size is settled by the first call that needs it.
// Lines printed first start at the terminal's cursor and go down from there, with the
// terminal scrolling at its own bottom, so nothing above the cursor is overwritten. A locate
// first puts the screen on the top left 80 by 25 cells of the visible screen instead: the
// banner screen places its marks inside that area, and on a smaller terminal what falls
// outside it is left out.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/standard_output.h"

namespace wadroll {

class Console {
 public:
  // How long the console waits for the terminal to tell where its cursor is. The answer comes
  // back over the link the terminal is reached by: at once from a local terminal, which costs
  // nothing however long the wait, and after a round trip from a remote one (a few hundred
  // milliseconds across continents, about 600 over a satellite link). Only a terminal that
  // never answers waits the whole second, and the keyboard takes an answer later than that
  // before the run ends.
  static constexpr std::chrono::milliseconds kCursorReportWait{1000};

  Console(StandardOutput& output, Keyboard& keyboard, Display& display);

  // Writes `text` at the cursor in the current colours, then ends the line. The first
  // printLine before any locate asks the terminal where its cursor is; without an answer the
  // screen's cursor starts in row 1, column 1, and the text goes where the terminal's cursor
  // already is.
  void printLine(std::string_view text);
  // Moves the cursor; the row must be 1 to 25 and the column 1 to 80, else RunError 5.
  void locate(int row, int column);
  // Sets the foreground for later output; 0 to 31 (16 to 31 blink), else RunError 5.
  void setForeground(int colour);
  // The next key without waiting for one.
  KeyPoll pollKey();
  // Shows the terminal's own screen again when the top left cells were drawn on a screen of
  // their own (Display::leaveFullScreen), so that what goes to standard output next stays
  // after the run. Safe to call more than once.
  void leaveFullScreen();
  // Gives the terminal back as the run found it: colours reset if the console drew on it, the
  // full screen left, and the keyboard out of raw mode. The cursor stays where the run left it,
  // or where it was before the full screen. Safe to call more than once.
  void giveBack();

  const Screen& screen() const { return screen_; }

 private:
  enum class Placement {
    Unsettled,
    VisibleTopLeft,  // screen row r is the terminal's row r
    FromCursor,      // the screen's rows run down from the terminal's cursor
  };

  void startAtTerminalCursor();
  void drawFromCursor(const std::vector<ScreenChange>& changes);

  StandardOutput& output_;
  Keyboard& keyboard_;
  Display& display_;
  Screen screen_;
  Placement placement_ = Placement::Unsettled;
  // FromCursor only. Rows count as if the window had never scrolled: a screen row r stands
  // for row r + scrolls_, so that a row that scrolled up is still told apart from the next.
  int scrolls_ = 0;
  CursorPosition terminalCursor_{};  // where the last frame left it, rows counted so
};

}  // namespace wadroll

#include "textio/console.h"

#include <string>

#include "textio/terminal_sequences.h"

namespace wadroll {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A control byte would move the terminal's cursor where the screen's does not go; it takes
// its one cell as a question mark.
void appendShown(std::string_view bytes, std::string& frame) {
  for (char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    frame.push_back(value < 32 || value == 127 ? '?' : byte);
  }
}

// The bytes that make the terminal's top left 80 by 25 cells show what one printLine did to the
// screen. Everything in it has the screen's current colours; it ends in the default colours,
// with the terminal's cursor where the screen's is, so that whatever else reaches the terminal
// shows plainly there.
std::string visibleTopLeftFrame(const std::vector<ScreenChange>& changes, Attribute attribute,
                                CursorPosition cursor) {
  std::string frame = terminal::rendition(attribute);
  for (const ScreenChange& change : changes) {
    if (change.kind == ScreenChange::Kind::Text) {
      frame += terminal::cursorPosition(change.row, change.column);
      appendShown(change.bytes, frame);
    } else {
      frame += terminal::scrollRegion(1, Screen::kWindowBottom);
      frame += terminal::cursorPosition(Screen::kWindowBottom, 1);
      frame += terminal::kIndex;
      frame += terminal::kResetScrollRegion;
    }
  }
  frame += terminal::kResetRendition;
  frame += terminal::cursorPosition(cursor.row, cursor.column);
  return frame;
}

}  // namespace

Console::Console(StandardOutput& output, Keyboard& keyboard)
    : output_(output), keyboard_(keyboard) {}

void Console::printLine(std::string_view text) {
  if (!output_.isTerminal()) {
    std::string line(text);
    line += kLineEnd;
    output_.write(line);
    return;
  }
  if (placement_ == Placement::Unsettled) {
    startAtTerminalCursor();
  }
  const std::vector<ScreenChange> changes = screen_.printLine(text);
  output_.write(placement_ == Placement::FromCursor
                    ? frameFromCursor(changes)
                    : visibleTopLeftFrame(changes, screen_.attribute(), screen_.cursor()));
  drew_ = true;
}

void Console::locate(int row, int column) {
  screen_.locate(row, column);
  if (placement_ == Placement::Unsettled) {
    placement_ = Placement::VisibleTopLeft;
  }
}

void Console::setForeground(int colour) {
  screen_.setForeground(colour);
}

KeyPoll Console::pollKey() {
  return keyboard_.pollKey();
}

void Console::giveBack() {
  if (drew_) {
    output_.write(terminal::kResetRendition);
    drew_ = false;
  }
  keyboard_.release();
}

// The screen's cursor starts where the terminal has its own, so both stand in the same place.
void Console::startAtTerminalCursor() {
  placement_ = Placement::FromCursor;
  const std::optional<CursorPosition> found = keyboard_.readCursorReport(
      [this] { output_.write(terminal::kRequestCursorPosition); }, kCursorReportWait);
  if (found) {
    screen_.startCursorAt(*found);
  }
  terminalCursor_ = screen_.cursor();
}

// The same changes as the top left frame, but every move is relative to where the terminal's
// cursor stands: down by line ends (which scroll the terminal at its bottom), up by CUU, along
// the row by CHA. A move that is not needed is not made, so the first text of a run goes
// where the terminal's cursor already is.
std::string Console::frameFromCursor(const std::vector<ScreenChange>& changes) {
  std::string frame = terminal::rendition(screen_.attribute());
  for (const ScreenChange& change : changes) {
    if (change.kind == ScreenChange::Kind::Text) {
      moveTerminalCursor(change.row + scrolls_, change.column, frame);
      appendShown(change.bytes, frame);
      terminalCursor_.column += static_cast<int>(change.bytes.size());
    } else {
      ++scrolls_;
    }
  }
  frame += terminal::kResetRendition;
  moveTerminalCursor(screen_.cursor().row + scrolls_, screen_.cursor().column, frame);
  return frame;
}

void Console::moveTerminalCursor(int row, int column, std::string& frame) {
  for (; terminalCursor_.row < row; ++terminalCursor_.row) {
    frame += terminal::kNextLine;
    terminalCursor_.column = 1;
  }
  if (terminalCursor_.row > row) {
    frame += terminal::cursorUp(terminalCursor_.row - row);
    terminalCursor_.row = row;
  }
  if (terminalCursor_.column != column) {
    frame += terminal::cursorColumn(column);
    terminalCursor_.column = column;
  }
}

}  // namespace wadroll

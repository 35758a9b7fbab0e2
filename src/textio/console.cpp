#include "textio/console.h"

#include <string>

namespace wadroll {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

Console::Console(StandardOutput& output, Keyboard& keyboard, Display& display)
    : output_(output), keyboard_(keyboard), display_(display) {}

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
  if (placement_ == Placement::FromCursor) {
    drawFromCursor(changes);
  } else {
    display_.drawAtTopLeft(changes, screen_.attribute(), screen_.cursor());
  }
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

void Console::leaveFullScreen() {
  display_.leaveFullScreen();
}

void Console::giveBack() {
  display_.giveBack();
  keyboard_.release();
}

// The screen's cursor starts where the terminal has its own, so both stand in the same place.
void Console::startAtTerminalCursor() {
  placement_ = Placement::FromCursor;
  if (const std::optional<CursorPosition> found = display_.findCursor(kCursorReportWait)) {
    screen_.startCursorAt(*found);
  }
  terminalCursor_ = screen_.cursor();
}

// A scroll of the window leaves the terminal as it is: the rows after it count on from there.
void Console::drawFromCursor(const std::vector<ScreenChange>& changes) {
  std::vector<ScreenChange> shown;
  for (const ScreenChange& change : changes) {
    if (change.kind == ScreenChange::Kind::Text) {
      shown.push_back(change);
      shown.back().row += scrolls_;
    } else {
      ++scrolls_;
    }
  }
  const CursorPosition to{screen_.cursor().row + scrolls_, screen_.cursor().column};
  display_.drawFromCursor(shown, screen_.attribute(), terminalCursor_, to);
  terminalCursor_ = to;
}

}  // namespace wadroll

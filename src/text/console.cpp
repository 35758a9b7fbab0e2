#include "text/console.h"

#include <algorithm>
#include <string>

namespace wadroll {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A terminal smaller than the screen shows the part of the top left cells that it has room
// for: text in a row below its last, or right of its last column, would wrap and scroll it.
// The cursor stays inside it too. The scroll of the window stays: the terminal scrolls the
// rows it shows.
void clipTo(std::optional<VisibleSize> size, std::vector<ScreenChange>& changes,
            CursorPosition& cursor) {
  if (!size || size->rows < 1 || size->columns < 1) {
    return;
  }
  std::erase_if(changes, [&](ScreenChange& change) {
    if (change.kind != ScreenChange::Kind::Text) {
      return false;
    }
    if (change.row > size->rows || change.column > size->columns) {
      return true;
    }
    const auto room = static_cast<std::size_t>(size->columns - change.column + 1);
    if (change.bytes.size() > room) {
      change.bytes.resize(room);
    }
    return false;
  });
  cursor.row = std::min(cursor.row, size->rows);
  cursor.column = std::min(cursor.column, size->columns);
}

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
  std::vector<ScreenChange> changes = screen_.printLine(text);
  if (placement_ == Placement::FromCursor) {
    drawFromCursor(changes);
  } else {
    CursorPosition cursor = screen_.cursor();
    clipTo(display_.visibleSize(), changes, cursor);
    display_.drawAtTopLeft(changes, screen_.attribute(), cursor);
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

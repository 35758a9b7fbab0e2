#include "platform/screen.h"

#include <algorithm>

#include "platform/run_error.h"

namespace wadroll {
namespace {

// Longer texts count as too long for any row, whatever room is left.
constexpr std::size_t kLongText = 256;

}  // namespace

Attribute Screen::attribute() const {
  const int blink = foreground_ >= 16 ? 0x80 : 0;
  return static_cast<Attribute>(blink | (background_ & 0x07) << 4 | (foreground_ & 0x0F));
}

void Screen::locate(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) {
    throw RunError(ErrorNumber::IllegalFunctionCall, FailingOperation::Locate);
  }
  cursor_ = {row, column};
}

void Screen::setForeground(int colour) {
  if (colour < 0 || colour > 31) {
    throw RunError(ErrorNumber::IllegalFunctionCall, FailingOperation::SetForeground);
  }
  foreground_ = colour;
}

void Screen::startCursorAt(CursorPosition found) {
  cursor_ = {std::clamp(found.row, 1, kWindowBottom), std::clamp(found.column, 1, kColumns)};
}

std::vector<ScreenChange> Screen::printLine(std::string_view text) {
  std::vector<ScreenChange> changes;
  const auto room = static_cast<std::size_t>(kColumns + 1 - cursor_.column);
  if ((text.size() > room || text.size() >= kLongText) && cursor_.column != 1) {
    endLine(changes);
  }
  for (char byte : text) {
    putByte(static_cast<unsigned char>(byte), changes);
  }
  endLine(changes);
  return changes;
}

// The cursor may stand just past column 80 after the row's last byte; the line end (or the
// next byte) takes it to the next row.
void Screen::putByte(unsigned char byte, std::vector<ScreenChange>& changes) {
  if (cursor_.column > kColumns) {
    endLine(changes);
  }
  cells_[index(cursor_.row, cursor_.column)] = {byte, attribute()};
  const bool continuesRun =
      !changes.empty() && changes.back().kind == ScreenChange::Kind::Text &&
      changes.back().row == cursor_.row &&
      changes.back().column + static_cast<int>(changes.back().bytes.size()) == cursor_.column;
  if (continuesRun) {
    changes.back().bytes.push_back(static_cast<char>(byte));
  } else {
    changes.push_back({ScreenChange::Kind::Text, cursor_.row, cursor_.column,
                       std::string(1, static_cast<char>(byte)), attribute()});
  }
  ++cursor_.column;
}

// Row 25 lies below the window and does not move; a line end there, as on row 24, scrolls the
// window and leaves the cursor on row 24.
void Screen::endLine(std::vector<ScreenChange>& changes) {
  if (cursor_.row < kWindowBottom) {
    cursor_ = {cursor_.row + 1, 1};
    return;
  }
  std::copy(cells_.begin() + index(2, 1), cells_.begin() + index(kWindowBottom + 1, 1),
            cells_.begin());
  std::fill(cells_.begin() + index(kWindowBottom, 1), cells_.begin() + index(kWindowBottom + 1, 1),
            Cell{' ', attribute()});
  changes.push_back({ScreenChange::Kind::ScrollWindow, 0, 0, {}, attribute()});
  cursor_ = {kWindowBottom, 1};
}

}  // namespace wadroll

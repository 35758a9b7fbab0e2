/*
 * Translates the screen's changes, whose rows and columns count from 1, into steps on buffer
 * cells, which count from 0. One function pins the screen to a fixed origin and turns window
 * scrolls into scrolls of that rectangle; the other places text relative to the console's cursor
 * and first makes room at the buffer's bottom. Both mix the colours the same way and make no
 * console call, so the caller has to carry out the steps in order and set the cursor last.
 */
#include "windows/console_frame.h"

#include <algorithm>

namespace wadroll {
namespace {

constexpr Attribute kOrdinaryText = 0x07;
constexpr std::uint16_t kForeground = 0x0F;
constexpr std::uint16_t kBackground = 0xF0;

// A control byte would not show as the screen's cell does; it takes its cell as a question
// mark, as on a terminal.
std::string shown(const std::string& bytes) {
  std::string cells = bytes;
  for (char& byte : cells) {
    // Where char is signed, a byte such as 0xC4 would be negative and pass for a control byte.
    const auto value = static_cast<unsigned char>(byte);
    if (value < 32 || value == 127) {
      byte = '?';
    }
  }
  return cells;
}

BufferStep cellsAt(BufferCell at, const std::string& bytes, std::uint16_t attributes) {
  BufferStep step;
  step.at = at;
  step.bytes = shown(bytes);
  step.attributes = attributes;
  return step;
}

}  // namespace

std::uint16_t consoleAttributes(Attribute attribute, std::uint16_t found) {
  // The whole attribute is compared, so blinking grey 0x87 is not ordinary text: found 0x2A, it
  // keeps its own foreground 7 and takes only the background 0x20, giving 0x27.
  const std::uint16_t foreground =
      attribute == kOrdinaryText ? (found & kForeground) : (attribute & kForeground);
  const std::uint16_t background =
      (attribute & 0x70) == 0 ? (found & kBackground) : (attribute & 0x70);
  return foreground | background;
}

BufferFrame frameAtTopLeft(const std::vector<ScreenChange>& changes, Attribute attribute,
                           CursorPosition cursor, BufferCell origin, std::uint16_t found) {
  const std::uint16_t attributes = consoleAttributes(attribute, found);
  BufferFrame frame;
  for (const ScreenChange& change : changes) {
    if (change.kind == ScreenChange::Kind::Text) {
      frame.steps.push_back(cellsAt({origin.x + change.column - 1, origin.y + change.row - 1},
                                    change.bytes, attributes));
    } else {
      BufferStep scroll;
      scroll.kind = BufferStep::Kind::Scroll;
      scroll.at = origin;
      // `right` and `bottom` are inclusive. Rows below kWindowBottom lie outside the rectangle and
      // stay put.
      scroll.right = origin.x + Screen::kColumns - 1;
      scroll.bottom = origin.y + Screen::kWindowBottom - 1;
      scroll.rows = 1;
      scroll.attributes = attributes;
      frame.steps.push_back(scroll);
    }
  }
  frame.cursor = {origin.x + cursor.column - 1, origin.y + cursor.row - 1};
  return frame;
}

BufferFrame frameFromCursor(const std::vector<ScreenChange>& changes, Attribute attribute,
                            CursorPosition from, CursorPosition to, const BufferView& view,
                            std::uint16_t found) {
  // The cursor's final row counts as well, so that it too finds a row in the buffer.
  int lowest = to.row;
  for (const ScreenChange& change : changes) {
    if (change.kind == ScreenChange::Kind::Text) {
      lowest = std::max(lowest, change.row);
    }
  }
  BufferFrame frame;
  int fromY = view.cursor.y;
  // Rows missing below the buffer's last. With the cursor on row 299 of 300, from row 24 to row
  // 25: 299 + 25 - 24 - 299 = 1.
  const int overflow = fromY + lowest - from.row - (view.height - 1);
  if (overflow > 0) {
    BufferStep scroll;
    scroll.kind = BufferStep::Kind::Scroll;
    scroll.right = view.width - 1;
    scroll.bottom = view.height - 1;
    scroll.rows = overflow;
    scroll.attributes = found;
    frame.steps.push_back(scroll);
    // The row that stands for `from` has moved up with everything else; the text below is placed
    // from its new position.
    fromY -= overflow;
  }
  const std::uint16_t attributes = consoleAttributes(attribute, found);
  for (const ScreenChange& change : changes) {
    const int y = fromY + change.row - from.row;
    // Window scrolls have no meaning here and are skipped, as is text that the scroll has pushed
    // above the buffer's top.
    if (change.kind == ScreenChange::Kind::Text && y >= 0) {
      frame.steps.push_back(cellsAt({change.column - 1, y}, change.bytes, attributes));
    }
  }
  frame.cursor = {to.column - 1, std::max(0, fromY + to.row - from.row)};
  return frame;
}

}  // namespace wadroll

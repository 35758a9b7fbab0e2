// Console frames: what one frame of the console's screen does to a Windows console's screen
// buffer, worked out as plain values (runs of cells and scrolls of a rectangle) before
// windows/display.cpp makes the console calls, so that the placement can be checked without
// a console.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace wadroll {

// A cell of the console's screen buffer, counted from 0 as the console API counts.
struct BufferCell {
  int x = 0;
  int y = 0;
  bool operator==(const BufferCell&) const = default;
};

// The screen buffer as it stands when a frame is drawn.
struct BufferView {
  int width = 80;
  int height = 25;
  BufferCell cursor;
  BufferCell windowTopLeft;  // the buffer cell in the top left corner of the console's window
};

// One console call's worth of a frame.
struct BufferStep {
  enum class Kind {
    Cells,   // `bytes` put from `at` on, all in `attributes`
    Scroll,  // the rows `at.y` to `bottom`, columns `at.x` to `right`, move up by `rows`; the
             // rows that come free are blanks in `attributes`
  } kind = Kind::Cells;
  BufferCell at;
  std::string bytes;
  std::uint16_t attributes = 0x07;
  int right = 0;
  int bottom = 0;
  int rows = 0;
  bool operator==(const BufferStep&) const = default;
};

struct BufferFrame {
  std::vector<BufferStep> steps;  // in this order
  BufferCell cursor;              // where the console's cursor goes last
  bool operator==(const BufferFrame&) const = default;
};

// The console's character attributes for a screen attribute. Light grey on black, the text
// screen's ordinary text, is the console's colours as the run found them (`found`); a black
// background is the found background; the other colours are the console's own, which number
// them as the text screen does. The console has no blinking: bit 7 is dropped.
std::uint16_t consoleAttributes(Attribute attribute, std::uint16_t found);

// The frame that shows `changes` on the 80 by 25 cells from `origin`, screen row r on buffer
// row origin.y + r - 1, and leaves the cursor at `cursor`.
BufferFrame frameAtTopLeft(const std::vector<ScreenChange>& changes, Attribute attribute,
                           CursorPosition cursor, BufferCell origin, std::uint16_t found);

// The frame that shows the Text changes relative to the console's cursor, which stands for
// screen position `from`; rows below the buffer's last make the whole buffer move up first, as
// a line end at its bottom does.
BufferFrame frameFromCursor(const std::vector<ScreenChange>& changes, Attribute attribute,
                            CursorPosition from, CursorPosition to, const BufferView& view,
                            std::uint16_t found);

}  // namespace wadroll

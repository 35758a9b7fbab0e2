// Screen: the 80-by-25 text screen as a value: its cells, the cursor, the colours and the text
// window of rows 1 to 24 that scrolls. It does no I/O; printLine tells what it changed, so that
// the console can make a terminal show the same.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace wadroll {

// A colour attribute: background in bits 4 to 6, foreground in bits 0 to 3, bit 7 blinking.
using Attribute = std::uint8_t;

struct Cell {
  unsigned char byte = ' ';
  Attribute attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

// One step of what printLine did to the screen, in the order it happened.
struct ScreenChange {
  enum class Kind {
    Text,          // `bytes` were put from (row, column) on, in one row
    ScrollWindow,  // rows 1 to 24 moved up by one; row 24 became blanks
  } kind = Kind::Text;
  int row = 0;
  int column = 0;
  std::string bytes;
  Attribute attribute = 0x07;
  bool operator==(const ScreenChange&) const = default;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr int kWindowBottom = 24;  // the text window is rows 1 to 24
  static constexpr int kStartForeground = 7;

  const Cell& cell(int row, int column) const { return cells_[index(row, column)]; }
  CursorPosition cursor() const { return cursor_; }
  int foreground() const { return foreground_; }
  Attribute attribute() const;

  // Row 1 to 25 and column 1 to 80, else RunError 5.
  void locate(int row, int column);
  // 0 to 31, 16 to 31 blinking, else RunError 5.
  void setForeground(int colour);
  // Puts the cursor where the screen's owner found it, moved into the text window.
  void startCursorAt(CursorPosition found);

  // Writes `text` at the cursor in the current colours, then ends the line.
  std::vector<ScreenChange> printLine(std::string_view text);

 private:
  static int index(int row, int column) { return (row - 1) * kColumns + (column - 1); }
  void endLine(std::vector<ScreenChange>& changes);
  void putByte(unsigned char byte, std::vector<ScreenChange>& changes);

  std::array<Cell, kRows * kColumns> cells_{};
  CursorPosition cursor_{};
  int foreground_ = kStartForeground;
  int background_ = 0;  // never changed by this program
};

}  // namespace wadroll

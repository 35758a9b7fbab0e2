// The VT100/ECMA-48 control sequences the console sends to a terminal and the ones it reads
// back (the cursor position report and the keys that arrive as escape sequences), each named
// once with its effect.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace wadroll::terminal {

inline constexpr char kEscape = '\x1b';

// SGR 0: default colours, no blinking.
inline constexpr std::string_view kResetRendition = "\x1b[0m";
// DSR 6: asks for the cursor position; the terminal answers ESC [ row ; column R.
inline constexpr std::string_view kRequestCursorPosition = "\x1b[6n";
// DECSTBM without parameters: the whole screen scrolls again.
inline constexpr std::string_view kResetScrollRegion = "\x1b[r";
// IND: down one row; at the bottom of the scroll region the region moves up by one row and
// its new bottom row is blank in the current background colour.
inline constexpr std::string_view kIndex =
    "\x1b"
    "D";

// DECSET 1049: the alternate screen, as full-screen programs use it. The terminal saves its
// cursor and shows a screen of its own, cleared and without scrollback, until
// kLeaveAlternateScreen; a terminal without one ignores both.
inline constexpr std::string_view kEnterAlternateScreen = "\x1b[?1049h";
// DECRST 1049: the normal screen again as it was left, the cursor where it was saved.
inline constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";

// CR LF: column 1 of the next row; on the terminal's last row the whole screen moves up by one
// row, the top row going into the scrollback, as for any program's output.
inline constexpr std::string_view kNextLine = "\r\n";

// CUP: moves the cursor to `row` and `column`, both counted from 1.
std::string cursorPosition(int row, int column);

// CUU: moves the cursor up `rows` rows in its column, stopping at the top row.
std::string cursorUp(int rows);

// CHA: moves the cursor to `column` of its row, counted from 1.
std::string cursorColumn(int column);

// DECSTBM: only rows `top` to `bottom` scroll; the cursor goes to the top left corner.
std::string scrollRegion(int top, int bottom);

// SGR for a screen attribute. Light grey on black, the text screen's ordinary text, is the
// terminal's default colours; black background is the terminal's default background; other
// colours come from the ANSI colour of the same meaning; bit 7 adds SGR 5, blinking.
std::string rendition(Attribute attribute);

// The terminal's answer to kRequestCursorPosition, when `reply` is exactly one.
std::optional<CursorPosition> parseCursorReport(std::string_view reply);

// True for the byte that ends a control sequence after ESC [ (0x40 to 0x7E).
bool isFinalByte(unsigned char byte);

// The key that `sequence` (ESC [ ... final, or ESC O final) stands for: a cursor, editing or
// function key as the PC keyboard gives it, byte 0 and the key's scan code; any other
// sequence counts as the escape key alone.
std::string keyForSequence(std::string_view sequence);

}  // namespace wadroll::terminal

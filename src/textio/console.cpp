#include "textio/console.h"

#include <string>

#include "textio/terminal_sequences.h"

namespace wadroll {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A control byte would move the terminal's cursor where the screen's does not go; it takes
// its one cell as a question mark.
char shownByte(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return value < 32 || value == 127 ? '?' : byte;
}

// The bytes that make the terminal show what one printLine did to the screen. Everything in
// it has the screen's current colours; it ends in the default colours, with the terminal's
// cursor where the screen's is, so that whatever else reaches the terminal shows plainly there.
std::string terminalFrame(const std::vector<ScreenChange>& changes, Attribute attribute,
                          CursorPosition cursor) {
  std::string frame = terminal::rendition(attribute);
  for (const ScreenChange& change : changes) {
    if (change.kind == ScreenChange::Kind::Text) {
      frame += terminal::cursorPosition(change.row, change.column);
      for (char byte : change.bytes) {
        frame.push_back(shownByte(byte));
      }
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
  if (!cursorKnown_) {
    findCursor();
  }
  const std::vector<ScreenChange> changes = screen_.printLine(text);
  output_.write(terminalFrame(changes, screen_.attribute(), screen_.cursor()));
  drew_ = true;
}

void Console::locate(int row, int column) {
  screen_.locate(row, column);
  cursorKnown_ = true;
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

// Only a terminal on both sides can be asked.
void Console::findCursor() {
  cursorKnown_ = true;
  if (!keyboard_.isTerminal()) {
    return;
  }
  const std::optional<CursorPosition> found = keyboard_.readCursorReport(
      [this] { output_.write(terminal::kRequestCursorPosition); }, kCursorReportWait);
  if (found) {
    screen_.startCursorAt(*found);
  }
}

}  // namespace wadroll

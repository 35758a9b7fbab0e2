#include "windows/display.h"

#include <atomic>
#include <cstdlib>

#include "platform/stop_signals.h"
#include "windows/console_frame.h"
#include "windows/keyboard.h"

namespace wadroll {
namespace {

constexpr UINT kTextScreenCodePage = 437;

// The output code page the run found, while another one is set (0: none is). File-wide so that
// the exit handler can put it back.
std::atomic<UINT> foundCodePage{0};

void restoreCodePage() {
  const UINT codePage = foundCodePage.exchange(0);
  if (codePage != 0) {
    SetConsoleOutputCP(codePage);
  }
}

// A second stop ends the process at once, without its exit handlers: the input mode and the
// code page both go back then.
void restoreConsoleInEmergency() {
  restoreConsoleInput();
  restoreCodePage();
}

void useTextScreenCodePage() {
  const UINT codePage = GetConsoleOutputCP();  // 0 when the process has no console
  if (codePage != 0 && codePage != kTextScreenCodePage && foundCodePage.load() == 0 &&
      SetConsoleOutputCP(kTextScreenCodePage)) {
    foundCodePage = codePage;
  }
}

COORD cellCoordinates(BufferCell cell) {
  return {static_cast<SHORT>(cell.x), static_cast<SHORT>(cell.y)};
}

// The rows below the top move to it, clipped to the area, and the rows that come free are
// filled. The destination is the area's own top row: Wine refuses one above the buffer.
void moveUp(HANDLE console, const BufferStep& step) {
  const SHORT top = static_cast<SHORT>(step.at.y);
  const SHORT bottom = static_cast<SHORT>(step.bottom);
  const SMALL_RECT area{static_cast<SHORT>(step.at.x), top, static_cast<SHORT>(step.right), bottom};
  CHAR_INFO blank{};
  blank.Char.AsciiChar = ' ';
  blank.Attributes = step.attributes;
  if (step.at.y + step.rows <= step.bottom) {
    SMALL_RECT below = area;
    below.Top = static_cast<SHORT>(step.at.y + step.rows);
    ScrollConsoleScreenBufferA(console, &below, &area, cellCoordinates(step.at), &blank);
    return;
  }
  // Everything moves out of the area: it is all blanks.
  const auto width = static_cast<DWORD>(step.right - step.at.x + 1);
  for (int row = step.at.y; row <= step.bottom; ++row) {
    DWORD written = 0;
    FillConsoleOutputCharacterA(console, ' ', width, cellCoordinates({step.at.x, row}), &written);
    FillConsoleOutputAttribute(console, step.attributes, width, cellCoordinates({step.at.x, row}),
                               &written);
  }
}

void draw(HANDLE console, const BufferFrame& frame) {
  for (const BufferStep& step : frame.steps) {
    if (step.kind == BufferStep::Kind::Cells) {
      const auto length = static_cast<DWORD>(step.bytes.size());
      DWORD written = 0;
      WriteConsoleOutputCharacterA(console, step.bytes.data(), length, cellCoordinates(step.at),
                                   &written);
      FillConsoleOutputAttribute(console, step.attributes, length, cellCoordinates(step.at),
                                 &written);
    } else {
      moveUp(console, step);
    }
  }
  SetConsoleCursorPosition(console, cellCoordinates(frame.cursor));
}

}  // namespace

ConsoleDisplay::ConsoleDisplay(StandardOutput&, Keyboard&, HANDLE console) : console_(console) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(console_, &info)) {
    foundAttributes_ = info.wAttributes;
    static const bool restoredAtExit = std::atexit(restoreCodePage) == 0;
    static_cast<void>(restoredAtExit);
    useTextScreenCodePage();
    setEmergencyTerminalRestore(restoreConsoleInEmergency);
  }
}

std::optional<VisibleSize> ConsoleDisplay::visibleSize() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console_, &info)) {
    return std::nullopt;
  }
  return VisibleSize{info.srWindow.Bottom - info.srWindow.Top + 1,
                     info.srWindow.Right - info.srWindow.Left + 1};
}

std::optional<CursorPosition> ConsoleDisplay::findCursor(std::chrono::milliseconds) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console_, &info)) {
    return std::nullopt;
  }
  return CursorPosition{info.dwCursorPosition.Y - info.srWindow.Top + 1,
                        info.dwCursorPosition.X + 1};
}

void ConsoleDisplay::drawAtTopLeft(const std::vector<ScreenChange>& changes, Attribute attribute,
                                   CursorPosition cursor) {
  if (!topLeft_) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(console_, &info)) {
      return;
    }
    topLeft_ = COORD{info.srWindow.Left, info.srWindow.Top};
  }
  draw(console_,
       frameAtTopLeft(changes, attribute, cursor, {topLeft_->X, topLeft_->Y}, foundAttributes_));
}

void ConsoleDisplay::drawFromCursor(const std::vector<ScreenChange>& changes, Attribute attribute,
                                    CursorPosition from, CursorPosition to) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console_, &info)) {
    return;
  }
  const BufferView view{info.dwSize.X,
                        info.dwSize.Y,
                        {info.dwCursorPosition.X, info.dwCursorPosition.Y},
                        {info.srWindow.Left, info.srWindow.Top}};
  draw(console_, frameFromCursor(changes, attribute, from, to, view, foundAttributes_));
}

void ConsoleDisplay::giveBack() {
  restoreCodePage();
}

}  // namespace wadroll

#include "posix/display.h"

#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "reading/charset/text_decoding.h"
#include "posix/terminal_sequences.h"
#include "platform/stop_signals.h"

namespace wadroll {
namespace {

// Set while a display shows the alternate screen, file-wide so that the exit handler and the
// second stop signal, which end the process without giving the terminal back, can leave it.
// The display of a run writes to standard output.
volatile sig_atomic_t alternateScreenShown = 0;

// Async-signal-safe: write is.
void leaveAlternateScreenAtOnce() {
  if (alternateScreenShown != 0) {
    alternateScreenShown = 0;
    const std::string_view leave = terminal::kLeaveAlternateScreen;
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, leave.data(), leave.size());
  }
}

// A control byte would move the terminal's cursor where the screen's does not go; it takes
// its one cell as a question mark. A byte above 127 is a character of code page 437, one cell
// wide, which a UTF-8 terminal gets in UTF-8.
void appendShown(std::string_view bytes, bool utf8, std::string& frame) {
  for (char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    if (value < 32 || value == 127) {
      frame.push_back('?');
    } else if (value > 127 && utf8) {
      appendAsUtf8(frame, std::string_view(&byte, 1), TextEncoding::CodePage437);
    } else {
      frame.push_back(byte);
    }
  }
}

// The value of the first of `names` set in the environment, as the C library chooses the
// locale; empty when none is.
std::string_view firstSet(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      return value;
    }
  }
  return {};
}

bool namesUtf8(std::string_view codeset) {
  std::string folded;
  for (char c : codeset) {
    if (c != '-' && c != '_') {
      folded.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
  }
  return folded.find("utf8") != std::string::npos;
}

// Down by line ends (which scroll the terminal at its bottom), up by CUU, along the row by
// CHA. A move that is not needed is not made, so the first text of a run goes where the
// terminal's cursor already is.
void moveRelative(CursorPosition& at, CursorPosition to, std::string& frame) {
  for (; at.row < to.row; ++at.row) {
    frame += terminal::kNextLine;
    at.column = 1;
  }
  if (at.row > to.row) {
    frame += terminal::cursorUp(at.row - to.row);
    at.row = to.row;
  }
  if (at.column != to.column) {
    frame += terminal::cursorColumn(to.column);
    at.column = to.column;
  }
}

}  // namespace

// As a terminal program reads it after setlocale(LC_CTYPE, ""), but without changing the
// process's own locale, which the archives need as it is. A locale that the system does not
// have is still the user's word for the terminal: its name tells the character set then.
bool localeTakesUtf8() {
  if (const locale_t user = newlocale(LC_CTYPE_MASK, "", locale_t{})) {
    const bool utf8 = namesUtf8(nl_langinfo_l(CODESET, user));
    freelocale(user);
    return utf8;
  }
  return namesUtf8(firstSet({"LC_ALL", "LC_CTYPE", "LANG"}));
}

TerminalTraits TerminalTraits::ofStandardOutput() {
  return {STDOUT_FILENO, localeTakesUtf8()};
}

TerminalDisplay::TerminalDisplay(StandardOutput& output, Keyboard& keyboard,
                                 TerminalTraits terminal)
    : output_(output), keyboard_(keyboard), terminal_(terminal) {
  static const bool leftAtExit = std::atexit(leaveAlternateScreenAtOnce) == 0;
  static_cast<void>(leftAtExit);
  setEmergencyScreenRestore(leaveAlternateScreenAtOnce);
}

// A display that goes away has nothing left to leave at exit.
TerminalDisplay::~TerminalDisplay() {
  if (fullScreen_) {
    alternateScreenShown = 0;
  }
}

std::optional<VisibleSize> TerminalDisplay::visibleSize() {
  winsize size{};
  if (terminal_.sizeFd < 0 || ioctl(terminal_.sizeFd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 ||
      size.ws_col == 0) {
    return std::nullopt;
  }
  return VisibleSize{size.ws_row, size.ws_col};
}

std::optional<CursorPosition> TerminalDisplay::findCursor(std::chrono::milliseconds wait) {
  return keyboard_.readCursorReport([this] { output_.write(terminal::kRequestCursorPosition); },
                                    wait);
}

// Scrolling the window is IND at its bottom row inside a scroll region of rows 1 to 24, so
// that row 25 stays as it is. The first frame enters the alternate screen, which starts empty.
void TerminalDisplay::drawAtTopLeft(const std::vector<ScreenChange>& changes, Attribute attribute,
                                    CursorPosition cursor) {
  std::string frame;
  if (!fullScreen_) {
    frame += terminal::kEnterAlternateScreen;
    fullScreen_ = true;
    alternateScreenShown = 1;
  }
  frame += terminal::rendition(attribute);
  for (const ScreenChange& change : changes) {
    if (change.kind == ScreenChange::Kind::Text) {
      frame += terminal::cursorPosition(change.row, change.column);
      appendShown(change.bytes, terminal_.takesUtf8, frame);
    } else {
      frame += terminal::scrollRegion(1, Screen::kWindowBottom);
      frame += terminal::cursorPosition(Screen::kWindowBottom, 1);
      frame += terminal::kIndex;
      frame += terminal::kResetScrollRegion;
    }
  }
  frame += terminal::kResetRendition;
  frame += terminal::cursorPosition(cursor.row, cursor.column);
  output_.write(frame);
  drew_ = true;
}

void TerminalDisplay::drawFromCursor(const std::vector<ScreenChange>& changes, Attribute attribute,
                                     CursorPosition from, CursorPosition to) {
  std::string frame = terminal::rendition(attribute);
  CursorPosition at = from;
  for (const ScreenChange& change : changes) {
    if (change.kind == ScreenChange::Kind::Text) {
      moveRelative(at, {change.row, change.column}, frame);
      appendShown(change.bytes, terminal_.takesUtf8, frame);
      at.column += static_cast<int>(change.bytes.size());
    }
  }
  frame += terminal::kResetRendition;
  moveRelative(at, to, frame);
  output_.write(frame);
  drew_ = true;
}

void TerminalDisplay::leaveFullScreen() {
  if (fullScreen_) {
    output_.write(terminal::kLeaveAlternateScreen);
    fullScreen_ = false;
    alternateScreenShown = 0;
  }
}

void TerminalDisplay::giveBack() {
  if (drew_) {
    output_.write(terminal::kResetRendition);
    drew_ = false;
  }
  leaveFullScreen();
}

}  // namespace wadroll

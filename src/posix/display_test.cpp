#include "posix/display.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/pseudo_terminal.h"
#include "support/temp_dir.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_keyboard.h"
#include "platform/testing/memory_file_system.h"
#include "platform/testing/memory_streams.h"
#include "text/console.h"
#include "text/run_ends.h"
#include "platform/run_error.h"
#include "platform/stop_signals.h"

namespace wadroll {
namespace {

using testing::visible;

// A terminal whose size is not known, in a character set other than UTF-8: the frames are the
// same wherever the tests run.
constexpr TerminalTraits kUnknownTerminal{-1, false};

// The console's frames as the terminal gets them: each case drives a Console over a
// TerminalDisplay and pins every write.

// Keeps each write apart, to show what goes out in one piece.
class WriteLog : public StandardOutput {
 public:
  explicit WriteLog(bool terminal) : terminal_(terminal) {}
  bool isTerminal() const override { return terminal_; }
  // Each call becomes one element holding its own copy of the bytes, since the view need not
  // outlive the call. A frame split over two writes therefore gives two elements and fails the
  // comparison.
  void write(std::string_view bytes) override { writes.emplace_back(bytes); }
  std::vector<std::string> writes;

 private:
  bool terminal_;
};

// Both sides of a comparison go through visible, so a mismatch prints as readable text instead of
// acting on the terminal that runs the tests. A CR LF, for example, shows as the four characters
// \r\n.
std::vector<std::string> visibleAll(const std::vector<std::string>& writes) {
  std::vector<std::string> shown;
  for (const std::string& bytes : writes) {
    shown.push_back(visible(bytes));
  }
  return shown;
}

TEST(TerminalDisplay, RedirectedOutputGetsTheTextAndALineEndOnly) {
  WriteLog output(false);
  FakeKeyboard keyboard;
  TerminalDisplay display(output, keyboard, kUnknownTerminal);
  Console console(output, keyboard, display);
  console.locate(9, 59);
  console.setForeground(20);
  console.printLine("C'98");
  console.printLine("");
  EXPECT_EQ(visibleAll(output.writes), (std::vector<std::string>{"C'98\\r\\n", "\\r\\n"}));
  // The screen's cursor and colour still follow locate and setForeground.
  EXPECT_EQ(console.screen().cursor(), (CursorPosition{9, 59}));
  EXPECT_EQ(console.screen().attribute(), 0x84);
  EXPECT_EQ(keyboard.cursorRequests, 0);
  EXPECT_THROW(console.locate(0, 1), RunError);
  EXPECT_THROW(console.setForeground(32), RunError);
}

TEST(TerminalDisplay, AfterALocateEachPrintLineIsOneWriteOnTheTopLeftCells) {
  struct Case {
    const char* name;
    CursorPosition at;
    int colour;
    std::string text;
    std::string frame;
  };
  const Case cases[] = {
      {"a mark", {9, 59}, 2, "C'98", "\x1b[0;32m\x1b[9;59HC'98\x1b[0m\x1b[10;1H"},
      {"ordinary text", {1, 1}, 7, "Hi", "\x1b[0m\x1b[1;1HHi\x1b[0m\x1b[2;1H"},
      {"blinking", {3, 5}, 17, "x", "\x1b[0;5;34m\x1b[3;5Hx\x1b[0m\x1b[4;1H"},
      {"the last window row scrolls rows 1 to 24",
       {24, 1},
       4,
       "end",
       "\x1b[0;31m\x1b[24;1Hend\x1b[1;24r\x1b[24;1H\x1b"
       "D\x1b[r\x1b[0m\x1b[24;1H"},
      {"too long for the room left moves down first",
       {2, 79},
       7,
       "abc",
       "\x1b[0m\x1b[3;1Habc\x1b[0m\x1b[4;1H"},
      {"a control byte takes its cell as a question mark",
       {1, 1},
       7,
       "a\x1b[2Jb",
       "\x1b[0m\x1b[1;1Ha?[2Jb\x1b[0m\x1b[2;1H"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    WriteLog output(true);
    FakeKeyboard keyboard;
    TerminalDisplay display(output, keyboard, kUnknownTerminal);
    Console console(output, keyboard, display);
    console.locate(test.at.row, test.at.column);
    console.setForeground(test.colour);
    console.printLine(test.text);
    // The first frame on the top left cells enters the alternate screen.
    EXPECT_EQ(visibleAll(output.writes),
              (std::vector<std::string>{visible("\x1b[?1049h" + test.frame)}));
  }
}

// Lines printed before any locate go down from the terminal's cursor: no absolute position, no
// scroll region; a line end is CR LF, which scrolls the terminal at its own bottom.
TEST(TerminalDisplay, LinesWithoutLocateGoDownFromTheTerminalsCursor) {
  using Step = std::function<void(Console&)>;
  const auto print = [](std::string text) -> Step {
    return [text](Console& console) { console.printLine(text); };
  };
  const auto locate = [](int row, int column) -> Step {
    return [row, column](Console& console) { console.locate(row, column); };
  };
  struct Case {
    const char* name;
    bool keyboardIsTerminal;
    std::optional<CursorPosition> report;
    std::vector<Step> steps;
    std::vector<std::string> writes;  // after the request, when one is sent
  };
  const std::string eightyFive(85, 'x');
  const Case cases[] = {
      {"the terminal answers",
       true,
       CursorPosition{5, 1},
       {print("ab"), print("c")},
       {"\x1b[0mab\x1b[0m\r\n", "\x1b[0mc\x1b[0m\r\n"}},
      {"an answer below the window: the terminal scrolls, not the console",
       true,
       CursorPosition{40, 1},
       {print("ab"), print("c")},
       {"\x1b[0mab\x1b[0m\r\n", "\x1b[0mc\x1b[0m\r\n"}},
      {"no answer: the text goes where the cursor is",
       true,
       std::nullopt,
       {print("ab")},
       {"\x1b[0mab\x1b[0m\r\n"}},
      {"the keyboard is no terminal: nothing is asked",
       false,
       CursorPosition{5, 10},
       {print("ab")},
       {"\x1b[0mab\x1b[0m\r\n"}},
      {"too long for the room left in the cursor's row moves down first",
       true,
       CursorPosition{3, 79},
       {print("abc")},
       {"\x1b[0m\r\nabc\x1b[0m\r\n"}},
      {"a line longer than a row goes on in the next one",
       true,
       CursorPosition{1, 1},
       {print(eightyFive)},
       {"\x1b[0m" + std::string(80, 'x') + "\r\nxxxxx\x1b[0m\r\n"}},
      {"colours as on the top left cells",
       true,
       CursorPosition{1, 1},
       {[](Console& console) { console.setForeground(2); }, print("ab")},
       {"\x1b[0;32mab\x1b[0m\r\n"}},
      {"a later locate moves up and along from where the lines went",
       true,
       CursorPosition{5, 1},
       {print("ab"), locate(3, 10), print("x")},
       {"\x1b[0mab\x1b[0m\r\n", "\x1b[0m\x1b[3A\x1b[10Gx\x1b[0m\r\n"}},
      {"rows count on after the window scrolled",
       true,
       CursorPosition{24, 1},
       {print("a"), locate(23, 1), print("b"), locate(24, 5), print("c")},
       {"\x1b[0ma\x1b[0m\r\n", "\x1b[0m\x1b[1Ab\x1b[0m\r\n", "\x1b[0m\x1b[5Gc\x1b[0m\r\n"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    WriteLog output(true);
    FakeKeyboard keyboard;
    keyboard.terminal = test.keyboardIsTerminal;
    keyboard.cursorReport = test.report;
    TerminalDisplay display(output, keyboard, kUnknownTerminal);
    Console console(output, keyboard, display);
    for (const Step& step : test.steps) {
      step(console);
    }
    std::vector<std::string> expected;
    if (test.keyboardIsTerminal) {
      expected.push_back(visible("\x1b[6n"));
    }
    for (const std::string& frame : test.writes) {
      expected.push_back(visible(frame));
    }
    EXPECT_EQ(visibleAll(output.writes), expected);
    EXPECT_EQ(keyboard.cursorRequests, test.keyboardIsTerminal ? 1 : 0) << "asked once at most";
  }
}

// The screen's bytes above 127 are code page 437: a UTF-8 terminal gets its characters (the
// separator row's 196 is a box-drawing line), any other terminal the bytes. Control bytes are
// question marks in both.
TEST(TerminalDisplay, CodePageBytesReachAUtf8TerminalAsTheirCharacters) {
  for (const bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "bytes");
    WriteLog output(true);
    FakeKeyboard keyboard;
    keyboard.cursorReport = CursorPosition{3, 1};
    TerminalDisplay display(output, keyboard, {-1, utf8});
    Console console(output, keyboard, display);
    console.printLine("\xc4\xc4 caf\x82 \x01");
    console.locate(1, 2);
    console.printLine("\xcd");
    const std::string line = utf8 ? "\u2500\u2500 caf\u00e9 ?" : "\xc4\xc4 caf\x82 ?";
    const std::string mark = utf8 ? "\u2550" : "\xcd";
    EXPECT_EQ(visibleAll(output.writes),
              visibleAll({"\x1b[6n", "\x1b[0m" + line + "\x1b[0m\r\n",
                          "\x1b[0m\x1b[3A\x1b[2G" + mark + "\x1b[0m\r\n"}));
  }
}

// The terminal's size is its window size; a terminal that gives none (0 by 0, or no terminal)
// has no known size.
TEST(TerminalDisplay, TheVisibleSizeIsTheTerminalsWindowSize) {
  testing::PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ready());
  WriteLog output(true);
  FakeKeyboard keyboard;
  TerminalDisplay display(output, keyboard, {terminal.slave(), false});
  winsize size{};
  ASSERT_EQ(ioctl(terminal.slave(), TIOCSWINSZ, &size), 0);
  EXPECT_EQ(display.visibleSize(), std::nullopt);
  size.ws_row = 20;
  size.ws_col = 60;
  ASSERT_EQ(ioctl(terminal.slave(), TIOCSWINSZ, &size), 0);
  EXPECT_EQ(display.visibleSize(), (VisibleSize{20, 60}));
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  TerminalDisplay onAPipe(output, keyboard, {pipeEnds[1], false});
  EXPECT_EQ(onAPipe.visibleSize(), std::nullopt);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  EXPECT_EQ(TerminalDisplay(output, keyboard, kUnknownTerminal).visibleSize(), std::nullopt);
}

// The locale the user runs in names the terminal's character set, by the C library's rules:
// LC_ALL first, then LC_CTYPE, then LANG. A locale the system lacks still says it by its name.
TEST(TerminalDisplay, ALocaleTakesUtf8WhenItsCharacterSetIsUtf8) {
  const struct {
    const char* all;
    const char* ctype;
    const char* lang;
    bool utf8;
  } cases[] = {
      {"C.UTF-8", nullptr, nullptr, true},
      {nullptr, nullptr, "C.utf8", true},
      {"C", nullptr, "C.UTF-8", false},
      {nullptr, "POSIX", "C.UTF-8", false},
      {nullptr, nullptr, nullptr, false},
      {nullptr, nullptr, "xx_XX.UTF-8", true},
      {nullptr, "xx_XX.ISO-8859-1", nullptr, false},
  };
  const char* const names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::optional<std::string> saved[3];
  for (int i = 0; i < 3; ++i) {
    if (const char* value = getenv(names[i])) {
      saved[i] = value;
    }
  }
  for (const auto& c : cases) {
    const char* const values[] = {c.all, c.ctype, c.lang};
    std::string shown;
    for (int i = 0; i < 3; ++i) {
      if (values[i] != nullptr) {
        setenv(names[i], values[i], 1);
        shown += std::string(names[i]) + "=" + values[i] + " ";
      } else {
        unsetenv(names[i]);
      }
    }
    EXPECT_EQ(localeTakesUtf8(), c.utf8) << shown;
  }
  for (int i = 0; i < 3; ++i) {
    if (saved[i]) {
      setenv(names[i], saved[i]->c_str(), 1);
    } else {
      unsetenv(names[i]);
    }
  }
}

TEST(TerminalDisplay, LocateBeforeTheFirstPrintLineMakesTheQueryNeedless) {
  WriteLog output(true);
  FakeKeyboard keyboard;
  keyboard.cursorReport = CursorPosition{5, 10};
  TerminalDisplay display(output, keyboard, kUnknownTerminal);
  Console console(output, keyboard, display);
  console.locate(2, 3);
  console.printLine("ab");
  EXPECT_EQ(keyboard.cursorRequests, 0);
  EXPECT_EQ(console.screen().cell(2, 3).byte, 'a');
}

TEST(TerminalDisplay, GiveBackResetsColoursOnlyAfterDrawingAndAlwaysReleasesTheKeyboard) {
  const struct {
    const char* what;
    bool terminal;
    bool locateFirst;
    std::vector<std::string> writes;
  } cases[] = {
      {"the top left cells", true, true, {"\x1b[0m", "\x1b[?1049l"}},
      {"lines from the cursor", true, false, {"\x1b[0m"}},
      {"redirected", false, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteLog output(c.terminal);
    FakeKeyboard keyboard;
    keyboard.cursorReport = CursorPosition{5, 1};
    TerminalDisplay display(output, keyboard, kUnknownTerminal);
    Console console(output, keyboard, display);
    if (c.locateFirst) {
      console.locate(9, 59);
    }
    console.printLine("C'98");
    output.writes.clear();
    console.giveBack();
    console.giveBack();
    EXPECT_EQ(visibleAll(output.writes), visibleAll(c.writes));
    EXPECT_EQ(keyboard.releases, 2);
  }
}

// The banner's marks go to the alternate screen, entered once, and every end of the run leaves
// it, so that the terminal shows the screen and cursor it had before. A failure leaves it before
// its message, which then stays on the terminal's own screen.
TEST(TerminalDisplay, TheTopLeftCellsAreOnTheAlternateScreenUntilEveryEnd) {
  const RunError failure(ErrorNumber::IllegalFunctionCall, FailingOperation::Locate, 0);
  const std::string message = failureMessage(failure);
  const struct {
    const char* what;
    std::function<int(const RunSurroundings&)> end;
    int status;
    std::vector<std::string> writes;  // after the two frames
  } cases[] = {
      {"the normal end",
       [](const RunSurroundings& run) { return endRun(run); },
       0,
       {"\x1b[0m", "\x1b[?1049l"}},
      {"a stop",
       [](const RunSurroundings& run) { return stopEnd(run, SIGTERM); },
       128 + SIGTERM,
       {"\x1b[0m", "\x1b[?1049l"}},
      {"a failure",
       [&failure](const RunSurroundings& run) { return failureEnd(run, failure); },
       5,
       {"\x1b[?1049l", message, "\x1b[0m"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteLog output(true);
    FakeKeyboard keyboard;
    keyboard.terminal = false;  // no key wait after the failure
    TerminalDisplay display(output, keyboard, kUnknownTerminal);
    Console console(output, keyboard, display);
    MemoryFileSystem files;
    FileTable table(files);
    FakeClock clock;
    MemoryStandardError errors;
    const RunSurroundings run{table, console, output, keyboard, clock, errors};
    console.locate(1, 1);
    console.printLine("C'98");
    console.locate(3, 5);
    console.printLine("C'98");
    ASSERT_EQ(output.writes.size(), 2u);
    EXPECT_TRUE(output.writes[0].starts_with("\x1b[?1049h\x1b[")) << visible(output.writes[0]);
    EXPECT_EQ(output.writes[1].find("\x1b[?1049"), std::string::npos) << "entered once";
    output.writes.clear();
    EXPECT_EQ(c.end(run), c.status);
    EXPECT_EQ(visibleAll(output.writes), visibleAll(c.writes));
  }
}

// The second stop signal ends the process at once, and the exit handlers do not run then; the
// emergency restore leaves the alternate screen on standard output, once.
TEST(TerminalDisplay, TheSecondStopSignalLeavesTheAlternateScreen) {
  const auto emergencyOutput = [] {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    const int savedOutput = dup(STDOUT_FILENO);
    dup2(pipeFds[1], STDOUT_FILENO);
    restoreTerminalInEmergency();
    restoreTerminalInEmergency();
    dup2(savedOutput, STDOUT_FILENO);
    close(savedOutput);
    close(pipeFds[1]);
    std::string bytes;
    char buffer[64];
    for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    return bytes;
  };
  for (const bool locateFirst : {true, false}) {
    SCOPED_TRACE(locateFirst ? "the top left cells" : "lines from the cursor");
    WriteLog output(true);
    FakeKeyboard keyboard;
    TerminalDisplay display(output, keyboard, kUnknownTerminal);
    Console console(output, keyboard, display);
    if (locateFirst) {
      console.locate(2, 2);
    }
    console.printLine("C'98");
    EXPECT_EQ(visible(emergencyOutput()), locateFirst ? visible("\x1b[?1049l") : "");
  }
  {
    SCOPED_TRACE("after the normal end");
    WriteLog output(true);
    FakeKeyboard keyboard;
    TerminalDisplay display(output, keyboard, kUnknownTerminal);
    Console console(output, keyboard, display);
    console.locate(2, 2);
    console.printLine("C'98");
    console.giveBack();
    EXPECT_EQ(visible(emergencyOutput()), "");
  }
}

}  // namespace
}  // namespace wadroll

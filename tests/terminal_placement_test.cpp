// Lines on a real terminal of any size: the usage screen, SCRN: and CONS: listings and a failure
// with its key prompt start at the terminal's cursor, right below the command that started
// them, and go down, the terminal scrolling at its bottom and keeping what scrolls off; the
// shell's prompt comes right below them, and keys typed ahead reach the shell. And on a
// terminal that the test plays itself: a slow answer to the cursor question, and a key typed
// at once after the key prompt, show nowhere and are left to nobody.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/description_files.h"
#include "support/process.h"
#include "support/pseudo_terminal.h"
#include "support/temp_dir.h"
#include "support/tmux.h"

namespace wadroll {
namespace {

using namespace std::chrono_literals;
using testing::TempDir;
using testing::TmuxPane;
using testing::visible;
using testing::wadrollBinary;
using testing::waitUntil;

constexpr std::string_view kKeyPrompt = "Hit any key to return to system";
// The text typed as the command; the script stands in for the shell and runs the program.
constexpr std::string_view kCommand = "go";

enum class Program {
  Usage,
  UsageInputDevNull,
  ScreenListing,
  ScreenListingInputDevNull,
  ConsoleListing,
  MissingListFile,
  UsageInBackground,
};

struct Placement {
  int width;
  int height;
  int commandRow;  // where the command is typed, counted from 1
  Program run;
  bool typeAhead;  // a line typed right behind the command, for the shell
  // Where the program starts in its row: the script leaves dots before it. The first line goes
  // on in that row when there is room for it, as the console's rule is.
  int cursorColumn = 1;
  // Run in a UTF-8 locale, which tells the program that the terminal takes UTF-8.
  bool utf8 = false;

  friend void PrintTo(const Placement& placement, std::ostream* out) {
    *out << placement.width << "x" << placement.height << ", command on row "
         << placement.commandRow << ", run " << static_cast<int>(placement.run)
         << (placement.typeAhead ? ", typed ahead" : "") << ", from column "
         << placement.cursorColumn << (placement.utf8 ? ", UTF-8" : "");
  }
};

std::vector<std::string> arguments(Program run) {
  switch (run) {
    case Program::Usage:
    case Program::UsageInputDevNull:
    case Program::UsageInBackground:
      return {};
    case Program::ScreenListing:
    case Program::ScreenListingInputDevNull:
      return {"LIST.LST", "SCRN:"};
    case Program::ConsoleListing:
      return {"LIST.LST", "CONS:"};
    case Program::MissingListFile:
      return {"MISSING.LST", "OUT.TXT"};
  }
  return {};
}

// The shell command line that runs the program as the case wants it, its standard error aside.
std::string commandLine(Program run, bool utf8) {
  std::string line = (utf8 ? "LC_ALL=C.UTF-8 '" : "'") + wadrollBinary() + "'";
  for (const std::string& argument : arguments(run)) {
    line += " " + argument;
  }
  line += " 2> errors";
  switch (run) {
    case Program::UsageInputDevNull:
    case Program::ScreenListingInputDevNull:
      return line + " < /dev/null";
    case Program::UsageInBackground:
      // A job-control shell gives the job a process group of its own, in the background; the
      // shell's own notice of the job's end (on its standard error) is no part of the screen.
      return "exec 2> /dev/null; set -m; stty -tostop; " + line + " & wait $!";
    default:
      return line;
  }
}

std::string dotsBefore(int column) {
  return std::string(static_cast<std::size_t>(column - 1), '.');
}

// The lines of `bytes`, each ended by CR LF.
std::vector<std::string> crlfLinesOf(std::string_view bytes) {
  std::vector<std::string> lines;
  for (std::size_t end = bytes.find("\r\n"); end != std::string_view::npos;
       end = bytes.find("\r\n")) {
    lines.emplace_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 2);
  }
  if (!bytes.empty()) {
    lines.emplace_back(bytes);
  }
  return lines;
}

// Shown on the terminal with nothing after the last visible byte, as capture-pane gives rows.
// A UTF-8 terminal shows the separator row's code page byte 196 as the line it stands for;
// none for a line with other bytes outside ASCII, which the terminal shows in its own way.
std::optional<std::string> rowOf(std::string line, bool utf8) {
  line.erase(line.find_last_not_of(' ') + 1);
  std::string row;
  for (char byte : line) {
    if (utf8 && byte == '\xc4') {
      row += "\u2500";
    } else if (static_cast<unsigned char>(byte) >= 0x80) {
      return std::nullopt;
    } else {
      row.push_back(byte);
    }
  }
  return row;
}

std::string shown(const std::vector<std::optional<std::string>>& rows) {
  std::string text;
  for (const auto& row : rows) {
    text += (row ? *row : "(any)") + "\n";
  }
  return text;
}

class TerminalPlacement : public ::testing::TestWithParam<Placement> {
 protected:
  void SetUp() override {
    pane_ = TmuxPane::in(dir_);
    if (!pane_) {
      GTEST_SKIP() << "tmux is not installed";
    }
    dir_.write("LIST.LST", "KEEP.TXT\r\n");
    dir_.write("KEEP.TXT", testing::kCastleKeep);
  }

  // The rows the program shows after the command: what it writes with its output redirected,
  // and after a failure the key prompt.
  std::vector<std::optional<std::string>> programRows(Program run, int cursorColumn, bool utf8,
                                                      int& exitStatus) const {
    std::vector<std::string> argv = arguments(run);
    argv.insert(argv.begin(), wadrollBinary());
    testing::ProcessOptions options;
    options.workingDirectory = dir_.path();
    const testing::ProcessResult redirected = runProcess(argv, options);
    exitStatus = redirected.exitStatus;
    std::vector<std::string> lines = crlfLinesOf(redirected.output);
    if (cursorColumn > 1) {
      const std::string before = dotsBefore(cursorColumn);
      const auto room = static_cast<std::size_t>(81 - cursorColumn);
      if (!lines.empty() && lines.front().size() <= room) {
        lines.front().insert(0, before);
      } else {
        lines.insert(lines.begin(), before);
      }
    }
    std::vector<std::optional<std::string>> rows;
    for (const std::string& line : lines) {
      EXPECT_LT(line.size(), 80u) << "each line fits in one row: " << visible(line);
      rows.push_back(rowOf(line, utf8));
    }
    if (run == Program::MissingListFile) {
      rows.emplace_back("");
      rows.emplace_back(kKeyPrompt);
    }
    return rows;
  }

  // Stands in for the shell: old output down to the command's row, the prompt, the command read
  // unechoed and shown (keys typed behind it thus wait unechoed, as under a line editor), the
  // program, the prompt again and the line that the shell then reads.
  std::string script(const Placement& placement) const {
    return "i=1; while [ $i -lt " + std::to_string(placement.commandRow) +
           " ]; do echo \"old $i\"; i=$((i+1)); done\n"
           "stty -echo; printf '$ '; touch ready\n"
           "IFS= read -r command; stty echo; printf '%s\\n' \"$command\"\n"
           "printf '" +
           dotsBefore(placement.cursorColumn) + "'\n" + commandLine(placement.run, placement.utf8) +
           "\n"
           "echo $? > status.new && mv status.new status\n"
           "printf '$ '; touch prompted; IFS= read -r typed; printf '%s' \"$typed\" > typed\n"
           "touch done\n"
           "exec sleep 600\n";
  }

  bool exists(std::string_view name, std::chrono::milliseconds limit = 10s) const {
    return waitUntil([&] { return dir_.exists(name); }, limit);
  }

  TempDir dir_;
  std::unique_ptr<TmuxPane> pane_;
};

TEST_P(TerminalPlacement, LinesStartBelowTheCommandAndThePromptFollowsThem) {
  const Placement& placement = GetParam();
  int expectedStatus = -1;
  const std::vector<std::optional<std::string>> output =
      programRows(placement.run, placement.cursorColumn, placement.utf8, expectedStatus);

  dir_.write("run.sh", script(placement));
  ASSERT_TRUE(pane_->start(placement.width, placement.height, "sh " + dir_.at("run.sh")));
  ASSERT_TRUE(exists("ready"));
  ASSERT_TRUE(waitUntil([&] { return pane_->cursor().first == placement.commandRow; }, 5s));
  const std::string shellLine = placement.typeAhead ? "ahead" : "after";
  if (placement.typeAhead) {
    pane_->sendKeys({std::string(kCommand), "Enter", shellLine, "Enter"});
  } else {
    pane_->sendKeys({std::string(kCommand), "Enter"});
  }
  if (placement.run == Program::MissingListFile) {
    ASSERT_TRUE(waitUntil([&] { return testing::count(pane_->screenText(), kKeyPrompt) > 0; }, 5s))
        << pane_->screenText();
    // The prompt comes, then a short pause, then keys typed ahead are thrown away.
    std::this_thread::sleep_for(500ms);
    pane_->sendKeys({"k"});
  }
  ASSERT_TRUE(exists("status")) << pane_->screenText();
  EXPECT_EQ(std::stoi(dir_.read("status")), expectedStatus);
  // A line typed before the prompt would be echoed ahead of it.
  ASSERT_TRUE(exists("prompted")) << pane_->screenText();
  if (!placement.typeAhead) {
    pane_->sendKeys({shellLine, "Enter"});
  }
  ASSERT_TRUE(exists("done")) << pane_->screenText();
  EXPECT_EQ(dir_.read("typed"), shellLine) << "the line typed for the shell reaches it";

  std::vector<std::optional<std::string>> expected;
  for (int row = 1; row < placement.commandRow; ++row) {
    expected.emplace_back("old " + std::to_string(row));
  }
  expected.emplace_back("$ " + std::string(kCommand));
  expected.insert(expected.end(), output.begin(), output.end());
  expected.emplace_back(placement.typeAhead ? "$" : "$ " + shellLine);

  // The history and the screen together, blank rows below the last cut. The terminal may not
  // have drawn the last bytes written yet when the shell's line is read, so look until it has.
  std::vector<std::string> rows;
  const bool same = waitUntil(
      [&] {
        rows = pane_->historyAndScreenRows();
        while (!rows.empty() && rows.back().empty()) {
          rows.pop_back();
        }
        bool alike = rows.size() == expected.size();
        for (std::size_t row = 0; alike && row < rows.size(); ++row) {
          alike = !expected[row] || *expected[row] == rows[row];
        }
        return alike;
      },
      2s);
  std::vector<std::optional<std::string>> captured(rows.begin(), rows.end());
  EXPECT_TRUE(same) << "expected:\n" << shown(expected) << "captured:\n" << shown(captured);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalPlacement,
    ::testing::Values(Placement{80, 25, 1, Program::Usage, true},
                      Placement{80, 25, 12, Program::Usage, false},
                      Placement{80, 25, 25, Program::Usage, true},
                      Placement{80, 25, 25, Program::UsageInputDevNull, true},
                      Placement{80, 25, 25, Program::MissingListFile, false},
                      Placement{80, 25, 25, Program::UsageInBackground, false},
                      Placement{80, 40, 1, Program::ScreenListing, false},
                      Placement{80, 40, 20, Program::ScreenListing, true},
                      Placement{80, 40, 40, Program::ScreenListing, true},
                      Placement{80, 40, 40, Program::ScreenListingInputDevNull, false},
                      Placement{80, 40, 20, Program::MissingListFile, false},
                      Placement{100, 50, 1, Program::ConsoleListing, true},
                      Placement{100, 50, 36, Program::Usage, true},
                      Placement{100, 50, 36, Program::UsageInputDevNull, false},
                      Placement{100, 50, 36, Program::UsageInBackground, true},
                      Placement{100, 50, 50, Program::MissingListFile, false},
                      // Only the terminal's answer tells the column; none is asked for while
                      // keys typed ahead wait.
                      Placement{80, 25, 25, Program::Usage, false, 51},
                      Placement{80, 40, 40, Program::ScreenListing, false, 51},
                      Placement{100, 50, 36, Program::UsageInputDevNull, false, 51},
                      Placement{80, 40, 20, Program::ScreenListing, false, 1, true},
                      Placement{80, 25, 25, Program::ScreenListing, true, 1, true}));

// The program at a pseudo-terminal the test holds, which answers the cursor question itself.
class PlayedTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(terminal_.ready());
    terminal_.showAsWritten();
    dir_.write("LIST.LST", "KEEP.TXT\r\n");
    dir_.write("KEEP.TXT", testing::kCastleKeep);
  }

  pid_t start(const std::vector<std::string>& words) {
    testing::ChildSetup setup;
    setup.argv = {wadrollBinary()};
    setup.argv.insert(setup.argv.end(), words.begin(), words.end());
    setup.directory = dir_.path();
    setup.input = terminal_.slave();
    setup.output = terminal_.slave();
    setup.errors = testing::kDevNull;
    return testing::startChild(setup);
  }

  bool shows(std::string_view part) {
    return waitUntil([&] { return terminal_.shown().find(part) != std::string::npos; }, 10s);
  }

  // What waits in the terminal's input for the next program to read, line ended or not.
  std::string inputLeft() const {
    const termios before = terminal_.settings();
    termios unedited = before;
    unedited.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    tcsetattr(terminal_.slave(), TCSANOW, &unedited);
    std::string left;
    pollfd ready{terminal_.slave(), POLLIN, 0};
    char byte = 0;
    while (poll(&ready, 1, 100) > 0 && read(terminal_.slave(), &byte, 1) == 1) {
      left.push_back(byte);
    }
    tcsetattr(terminal_.slave(), TCSANOW, &before);
    return left;
  }

  TempDir dir_;
  testing::PseudoTerminal terminal_;
};

// An answer that takes a round trip of a slow link comes in the wait for it; one slower than
// the wait is still taken before the run ends. Either way the terminal never echoes it, and the
// shell after the program does not get it.
TEST_F(PlayedTerminal, ASlowAnswerToTheCursorQuestionShowsNowhereAndIsLeftToNobody) {
  const std::string answer = "\x1b[5;51R";
  const pid_t program = start({});
  ASSERT_TRUE(shows("\x1b[6n")) << visible(terminal_.shown());
  // Later than a local terminal answers, well within the wait.
  std::this_thread::sleep_for(300ms);
  terminal_.type(answer);
  const testing::ChildEnd end = testing::waitForChild(program, 10s);
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(visible(inputLeft()), "");
  const std::string shown = terminal_.shown();
  EXPECT_EQ(shown.find("5;51R"), std::string::npos) << visible(shown);
  // The answer was heeded: the first line has no room after column 51 and starts the next row.
  EXPECT_TRUE(shown.starts_with("\x1b[6n\x1b[0m\r\nWADROLL.EXE")) << visible(shown);
}

// The key prompt shows with echo off: a key typed at once, in the pause in which keys are
// thrown away, does not show after it.
TEST_F(PlayedTerminal, AKeyTypedRightAfterTheKeyPromptDoesNotShow) {
  const std::string prompt = "Hit any key to return to system";
  testing::ProcessOptions options;
  options.workingDirectory = dir_.path();
  const std::string message = runProcess({wadrollBinary(), "MISSING.LST", "OUT.TXT"}, options).output;
  const pid_t program = start({"MISSING.LST", "OUT.TXT"});
  ASSERT_TRUE(shows(prompt)) << visible(terminal_.shown());
  terminal_.type("k");
  // The key came in the pause and was thrown away, or it ended the wait.
  int status = 0;
  if (!waitUntil([&] { return waitpid(program, &status, WNOHANG) == program; }, 1s)) {
    terminal_.type("x");
    ASSERT_EQ(testing::waitForChild(program, 10s).status, 53);
  } else {
    EXPECT_EQ(WEXITSTATUS(status), 53);
  }
  EXPECT_EQ(visible(terminal_.shown()), visible(message + "\r\n" + prompt + "\r\n"));
}

}  // namespace
}  // namespace wadroll

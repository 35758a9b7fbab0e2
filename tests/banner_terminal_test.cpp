// The banner screen (/C98) in a real terminal: the program runs in a tmux pane, 80 by 25 or
// smaller, the test watches the pane, types a key and checks how the program left the terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"
#include "support/tmux.h"

namespace wadroll {
namespace {

using namespace std::chrono_literals;
using testing::count;
using testing::runProcess;
using testing::TempDir;
using testing::TmuxPane;
using testing::visible;
using testing::wadrollBinary;
using testing::waitUntil;

constexpr std::string_view kMarkLine = "C'98\r\n";

// One tmux server of its own with one pane (80 by 25 unless told) that runs a shell script in a temporary
// directory. The script fills the pane with old output and a prompt, and starts the program once
// the test has seen that screen. It records `stty -g` before and after the program, the
// program's exit status, and whatever input the program left unread.
class BannerInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    pane_ = TmuxPane::in(dir_);
    if (!pane_) {
      GTEST_SKIP() << "tmux is not installed";
    }
  }

  // Starts the pane with `program` (a shell command line) between the two `stty -g`. Without
  // `alternateScreen` the pane is a terminal that has none: tmux then ignores the sequences.
  void start(const std::string& program, bool alternateScreen = true, int width = 80,
             int height = 25) {
    dir_.write("run.sh",
               "stty -g > before\n"
               "i=1; while [ $i -le 30 ]; do echo \"old output $i\"; i=$((i + 1)); done\n"
               "printf '$ '\n"
               "while [ ! -e go ]; do sleep 0.05; done\n" +
                   program +
                   "\n"
                   "echo $? > status.new && mv status.new status\n"
                   "stty -g > after\n"
                   "stty -icanon -echo min 0 time 3; cat > leftover\n"
                   "touch done\n"
                   "exec sleep 600\n");
    ASSERT_TRUE(pane_->start(width, height, "sh " + dir_.at("run.sh")));
    ASSERT_TRUE(waitUntil(
        [&] {
          return pane_->cursor() == std::pair{height, 3};
        },
        10s))
        << pane_->screenText();
    if (!alternateScreen) {
      ASSERT_EQ(pane_->tmux({"set-option", "-g", "alternate-screen", "off"}).exitStatus, 0);
    }
    rowsBefore_ = pane_->historyAndScreenRows();
    cursorBefore_ = pane_->cursor();
    dir_.write("go", "");
  }

  // 0 also while the file is missing.
  std::size_t fileSize(std::string_view name) const {
    return dir_.exists(name) ? dir_.read(name).size() : 0;
  }

  std::string wadroll() const { return "'" + wadrollBinary() + "' X Y /C98"; }

  bool marksShown(std::size_t atLeast) const {
    return waitUntil([&] { return count(pane_->screenText(), "C'98") >= atLeast; }, 10s);
  }

  // Waits for the program's exit status.
  std::optional<int> status(std::chrono::milliseconds limit = 10s) const {
    if (!waitUntil([&] { return dir_.exists("status"); }, limit)) {
      return std::nullopt;
    }
    return std::stoi(dir_.read("status"));
  }

  // Sends `key` to the pane; gives the exit status and how long the program took to end.
  std::pair<std::optional<int>, std::chrono::milliseconds> endWithKey(const std::string& key) {
    const auto sent = std::chrono::steady_clock::now();
    pane_->sendKeys({key});
    const std::optional<int> ended = status();
    return {ended, std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now() - sent)};
  }

  // After the program: the terminal settings are as before it, and no input is left over.
  void expectTerminalGivenBack() const {
    ASSERT_TRUE(waitUntil([&] { return dir_.exists("done"); }, 10s));
    EXPECT_EQ(dir_.read("after"), dir_.read("before"));
    EXPECT_EQ(visible(dir_.read("leftover")), "") << "input the program should have taken";
    EXPECT_FALSE(dir_.exists("X"));
    EXPECT_FALSE(dir_.exists("Y"));
  }

  // The screen, the scrollback and the cursor are as they were before the program, which
  // leaves no mark behind.
  void expectTheOldScreenBack() const {
    // The terminal may still be drawing the program's last bytes when its status is in.
    waitUntil(
        [&] {
          return pane_->display("#{alternate_on}") == "0" &&
                 pane_->historyAndScreenRows() == rowsBefore_ && pane_->cursor() == cursorBefore_;
        },
        2s);
    EXPECT_EQ(pane_->display("#{alternate_on}"), "0");
    EXPECT_EQ(pane_->historyAndScreenRows(), rowsBefore_);
    EXPECT_EQ(pane_->cursor(), cursorBefore_);
  }

  // While the banner runs: the pane shows its alternate screen, and on it nothing but marks
  // (which may overlap), all within the top left 80 by 25 cells, column 80 and row 25 never
  // written.
  void expectOnlyMarksOnTheAlternateScreen() const {
    EXPECT_EQ(pane_->display("#{alternate_on}"), "1");
    const std::vector<std::string> rows = pane_->screenRows();
    for (const std::string& row : rows) {
      EXPECT_LE(row.size(), 79u) << row;
      EXPECT_EQ(row.find_first_not_of(" C'98"), std::string::npos) << row;
    }
    if (rows.size() >= 25) {
      EXPECT_EQ(rows[24], "");
    }
  }

  TempDir dir_;
  std::unique_ptr<TmuxPane> pane_;
  std::vector<std::string> rowsBefore_;
  std::pair<int, int> cursorBefore_;
};

TEST_F(BannerInTerminal, MarksUntilAKeyThenTheOldScreenAndCursorComeBack) {
  start(wadroll());
  ASSERT_TRUE(marksShown(20)) << pane_->screenText();
  expectOnlyMarksOnTheAlternateScreen();
  // A cursor key arrives as an escape sequence; all of it is the one key.
  const auto [exitStatus, took] = endWithKey("Up");
  ASSERT_EQ(exitStatus, 0);
  EXPECT_LT(took, 1s);
  expectTerminalGivenBack();
  expectTheOldScreenBack();
}

// A terminal smaller than the screen shows the marks that fall inside it, cut at its last
// column; none wraps into the next row (which would then begin with the rest of a mark, as no
// mark begins left of column 1) or scrolls the screen.
TEST_F(BannerInTerminal, OnASmallerTerminalTheMarksKeepToItsCells) {
  start(wadroll(), true, 60, 20);
  ASSERT_TRUE(marksShown(40)) << pane_->screenText();
  EXPECT_EQ(pane_->display("#{alternate_on}"), "1");
  const std::vector<std::string> rows = pane_->screenRows();
  EXPECT_LE(rows.size(), 20u);
  for (const std::string& row : rows) {
    EXPECT_LE(row.size(), 60u) << row;
    EXPECT_EQ(row.find_first_not_of(" C'98"), std::string::npos) << row;
    EXPECT_TRUE(row.empty() || row[0] == ' ' || row[0] == 'C') << "the rest of a mark: " << row;
  }
  const auto [exitStatus, took] = endWithKey("q");
  ASSERT_EQ(exitStatus, 0);
  expectTerminalGivenBack();
  expectTheOldScreenBack();
}

// Every end that is not a key leaves the alternate screen too: a termination signal, and a
// second signal, which ends the process at once, before the first is handled.
struct SignalsSent {
  const char* what;
  std::vector<int> signals;

  friend void PrintTo(const SignalsSent& sent, std::ostream* out) { *out << sent.what; }
};

class BannerStoppedInTerminal : public BannerInTerminal,
                                public ::testing::WithParamInterface<SignalsSent> {};

TEST_P(BannerStoppedInTerminal, TheOldScreenComesBackAndTheTerminalIsGivenBack) {
  // Without job control, sh gives a background command /dev/null as input; the pane's
  // terminal is named to keep the keyboard. The program dies by the signal, which the shell's
  // wait would report on the screen ("Terminated").
  start(wadroll() + " < /dev/tty & echo $! > pid; wait $! 2> /dev/null");
  ASSERT_TRUE(marksShown(20)) << pane_->screenText();
  ASSERT_TRUE(waitUntil([&] { return fileSize("pid") > 0; }, 5s));
  const pid_t pid = std::stoi(dir_.read("pid"));
  // Sent back to back, both arrive before the program's next pass looks for a stop. Which of
  // them the handler sees first is the system's choice; the status is that one's.
  const std::vector<int>& signals = GetParam().signals;
  ASSERT_EQ(kill(pid, signals.front()), 0);
  for (std::size_t i = 1; i < signals.size(); ++i) {
    kill(pid, signals[i]);
  }
  const std::optional<int> ended = status();
  ASSERT_TRUE(ended);
  EXPECT_TRUE(std::ranges::any_of(signals, [&](int signal) { return *ended == 128 + signal; }))
      << *ended;
  expectTerminalGivenBack();
  expectTheOldScreenBack();
}

INSTANTIATE_TEST_SUITE_P(Signals, BannerStoppedInTerminal,
                         ::testing::Values(SignalsSent{"SIGTERM", {SIGTERM}},
                                           SignalsSent{"SIGINT then SIGTERM", {SIGINT, SIGTERM}}));

// A terminal without an alternate screen shows the marks over the old output, as it always did:
// the cursor stands in column 1 of the row below the last mark, and the marks keep to the top
// left 80 by 25 cells.
TEST_F(BannerInTerminal, WithoutAnAlternateScreenTheCursorEndsBelowTheLastMark) {
  start(wadroll(), false);
  ASSERT_TRUE(marksShown(20)) << pane_->screenText();
  const auto [exitStatus, took] = endWithKey("Up");
  ASSERT_EQ(exitStatus, 0);
  EXPECT_LT(took, 1s);
  const auto [cursorRow, cursorColumn] = pane_->cursor();
  EXPECT_EQ(cursorColumn, 1);
  ASSERT_GE(cursorRow, 2);
  ASSERT_LE(cursorRow, 24) << "row 24 of the screen at most";
  const std::vector<std::string> rows = pane_->screenRows();
  ASSERT_GE(rows.size(), static_cast<std::size_t>(cursorRow - 1));
  EXPECT_NE(rows[cursorRow - 2].find("C'98"), std::string::npos) << rows[cursorRow - 2];
  for (const std::string& row : rows) {
    EXPECT_LE(row.size(), 79u) << row;
  }
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[24], rowsBefore_.back()) << "row 25 as it was";
  expectTerminalGivenBack();
}

// Input that is no terminal gives the byte that ends the banner as a file read does: it waits
// for it on a pipe that is empty for now.
struct InputAround {
  const char* before;
  const char* after;

  friend void PrintTo(const InputAround& input, std::ostream* out) {
    *out << input.before << "wadroll" << input.after;
  }
};

class BannerInputInTerminal : public BannerInTerminal,
                              public ::testing::WithParamInterface<InputAround> {};

// On a terminal without an alternate screen the marks of the run stay to be counted.
TEST_P(BannerInputInTerminal, ShowsExactlyOneMark) {
  start(GetParam().before + wadroll() + GetParam().after, false);
  ASSERT_EQ(status(), 0);
  EXPECT_EQ(count(pane_->screenText(), "C'98"), 1u) << pane_->screenText();
  expectTerminalGivenBack();
}

INSTANTIATE_TEST_SUITE_P(Inputs, BannerInputInTerminal,
                         ::testing::Values(InputAround{"", " < /dev/null"},
                                           InputAround{"(sleep 1; printf x) | ", ""}));

TEST_F(BannerInTerminal, OutputToAFileGetsAMarkLinePerPassWhileTheKeyboardIsPolled) {
  start(wadroll() + " > out.txt");
  ASSERT_TRUE(waitUntil([&] { return fileSize("out.txt") >= 100 * kMarkLine.size(); }, 10s));
  const auto [exitStatus, took] = endWithKey("q");
  ASSERT_EQ(exitStatus, 0);
  EXPECT_LT(took, 1s);
  const std::string written = dir_.read("out.txt");
  std::string expected;
  for (std::size_t line = 0; line < written.size() / kMarkLine.size(); ++line) {
    expected += kMarkLine;
  }
  EXPECT_EQ(written, expected) << "nothing but whole mark lines";
  EXPECT_EQ(count(pane_->screenText(), "C'98"), 0u) << "nothing on the screen";
  expectTerminalGivenBack();
}

TEST(BannerRedirected, InputFromAFileEndsTheBannerAfterOneMarkLine) {
  for (const std::optional<std::string>& input : {std::optional<std::string>{}, {"q"}}) {
    SCOPED_TRACE(input ? "a byte of input" : "no input");
    TempDir dir;
    testing::ProcessOptions options;
    options.workingDirectory = dir.path();
    options.input = input;
    const auto result = runProcess({wadrollBinary(), "X", "Y", "/C98"}, options);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(visible(result.output), visible(kMarkLine));
    EXPECT_FALSE(dir.exists("X"));
    EXPECT_FALSE(dir.exists("Y"));
  }
}

}  // namespace
}  // namespace wadroll

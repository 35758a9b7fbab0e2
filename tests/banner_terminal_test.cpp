// The banner screen (/C98) in a real terminal: the program runs in an 80-by-25 tmux pane, the
// test watches the pane, types a key and checks how the program left the terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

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

// One tmux server of its own with one 80-by-25 pane that runs a shell script in a temporary
// directory. The script records `stty -g` before and after the program, the program's exit
// status, and whatever input the program left unread.
class BannerInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    pane_ = TmuxPane::in(dir_);
    if (!pane_) {
      GTEST_SKIP() << "tmux is not installed";
    }
  }

  // Starts the pane with `program` (a shell command line) between the two `stty -g`.
  void start(const std::string& program) {
    dir_.write("run.sh", "stty -g > before\n" + program +
                             "\n"
                             "echo $? > status.new && mv status.new status\n"
                             "stty -g > after\n"
                             "stty -icanon -echo min 0 time 3; cat > leftover\n"
                             "touch done\n"
                             "exec sleep 600\n");
    ASSERT_TRUE(pane_->start(80, 25, "sh " + dir_.at("run.sh")));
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

  TempDir dir_;
  std::unique_ptr<TmuxPane> pane_;
};

TEST_F(BannerInTerminal, MarksUntilAKeyThenTheTerminalIsAsFound) {
  start(wadroll());
  ASSERT_TRUE(marksShown(20)) << pane_->screenText();
  // A cursor key arrives as an escape sequence; all of it is the one key.
  const auto [exitStatus, took] = endWithKey("Up");
  ASSERT_EQ(exitStatus, 0);
  EXPECT_LT(took, 1s);
  // The cursor stands in column 1 of the row below the last mark.
  const auto [cursorRow, cursorColumn] = pane_->cursor();
  EXPECT_EQ(cursorColumn, 1);
  ASSERT_GE(cursorRow, 2);
  ASSERT_LE(cursorRow, 24) << "row 24 of the screen at most";
  const std::vector<std::string> rows = pane_->screenRows();
  ASSERT_GE(rows.size(), static_cast<std::size_t>(cursorRow - 1));
  EXPECT_NE(rows[cursorRow - 2].find("C'98"), std::string::npos) << rows[cursorRow - 2];
  // Column 80 and row 25 are never written.
  for (const std::string& row : rows) {
    EXPECT_LE(row.size(), 79u) << row;
  }
  if (rows.size() >= 25) {
    EXPECT_EQ(rows[24], "");
  }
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

TEST_P(BannerInputInTerminal, ShowsExactlyOneMark) {
  start(GetParam().before + wadroll() + GetParam().after);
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

TEST_F(BannerInTerminal, TerminationSignalGivesTheTerminalBack) {
  // Without job control, sh gives a background command /dev/null as input; the pane's
  // terminal is named to keep the keyboard.
  start(wadroll() + " < /dev/tty & echo $! > pid; wait $!");
  ASSERT_TRUE(marksShown(20)) << pane_->screenText();
  ASSERT_TRUE(waitUntil([&] { return fileSize("pid") > 0; }, 5s));
  ASSERT_EQ(kill(std::stoi(dir_.read("pid")), SIGTERM), 0);
  EXPECT_EQ(status(), 128 + SIGTERM);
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

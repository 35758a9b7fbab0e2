// The banner screen (/C98) in a real terminal: the program runs in an 80-by-25 tmux pane, the
// test watches the pane, types a key and checks how the program left the terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"

namespace wadroll {
namespace {

using namespace std::chrono_literals;
using testing::runProcess;
using testing::TempDir;
using testing::visible;
using testing::wadrollBinary;

constexpr std::string_view kMarkLine = "C'98\r\n";

std::optional<std::string> findTmux() {
  const char* path = std::getenv("PATH");
  std::istringstream directories(path ? path : "/usr/bin:/bin");
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    const std::string candidate = directory + "/tmux";
    if (!directory.empty() && access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

std::size_t count(std::string_view text, std::string_view part) {
  std::size_t found = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
    ++found;
  }
  return found;
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// One tmux server of its own (its socket in the test's directory) with one 80-by-25 pane that runs
// a shell script in a temporary directory. The script records `stty -g` before and after the
// program, the program's exit status, and whatever input the program left unread.
class BannerInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    tmuxPath_ = findTmux();
    if (!tmuxPath_) {
      GTEST_SKIP() << "tmux is not installed";
    }
    socket_ = dir_.at("tmux.socket");
  }

  void TearDown() override {
    if (started_) {
      tmux({"kill-server"});
    }
  }

  // Starts the pane with `program` (a shell command line) between the two `stty -g`.
  void start(const std::string& program) {
    dir_.write("tmux.conf", "set -g status off\n");
    dir_.write("run.sh", "stty -g > before\n" + program +
                             "\n"
                             "echo $? > status.new && mv status.new status\n"
                             "stty -g > after\n"
                             "stty -icanon -echo min 0 time 3; cat > leftover\n"
                             "touch done\n"
                             "exec sleep 600\n");
    const auto result = tmux({"-f", dir_.at("tmux.conf"), "new-session", "-d", "-x", "80", "-y",
                              "25", "-c", dir_.path(), "sh " + dir_.at("run.sh")});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    started_ = true;
    ASSERT_EQ(display("#{pane_width}x#{pane_height}"), "80x25");
  }

  // 0 also while the file is missing.
  std::size_t fileSize(std::string_view name) const {
    return dir_.exists(name) ? dir_.read(name).size() : 0;
  }

  std::string wadroll() const { return "'" + wadrollBinary() + "' X Y /C98"; }

  testing::ProcessResult tmux(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {*tmuxPath_, "-S", socket_});
    testing::ProcessOptions options;
    options.timeoutSeconds = 10;
    return runProcess(arguments, options);
  }

  std::string display(const std::string& format) const {
    std::string shown = tmux({"display-message", "-p", format}).output;
    if (!shown.empty() && shown.back() == '\n') {
      shown.pop_back();
    }
    return shown;
  }

  std::vector<std::string> screenRows() const {
    std::vector<std::string> rows;
    std::istringstream lines(tmux({"capture-pane", "-p"}).output);
    for (std::string line; std::getline(lines, line);) {
      rows.push_back(line);
    }
    return rows;
  }

  std::string screenText() const { return tmux({"capture-pane", "-p"}).output; }

  bool marksShown(std::size_t atLeast) const {
    return waitUntil([&] { return count(screenText(), "C'98") >= atLeast; }, 10s);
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
    tmux({"send-keys", key});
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

 private:
  std::optional<std::string> tmuxPath_;
  std::string socket_;
  bool started_ = false;
};

TEST_F(BannerInTerminal, MarksUntilAKeyThenTheTerminalIsAsFound) {
  start(wadroll());
  ASSERT_TRUE(marksShown(20)) << screenText();
  // A cursor key arrives as an escape sequence; all of it is the one key.
  const auto [exitStatus, took] = endWithKey("Up");
  ASSERT_EQ(exitStatus, 0);
  EXPECT_LT(took, 1s);
  // The cursor stands in column 1 of the row below the last mark.
  const std::string cursor = display("#{cursor_x},#{cursor_y}");
  const int cursorRow = std::stoi(cursor.substr(cursor.find(',') + 1));
  EXPECT_EQ(cursor.substr(0, cursor.find(',')), "0");
  ASSERT_GE(cursorRow, 1);
  ASSERT_LE(cursorRow, 23) << "row 24 of the screen at most";
  const std::vector<std::string> rows = screenRows();
  ASSERT_GT(rows.size(), static_cast<std::size_t>(cursorRow - 1));
  EXPECT_NE(rows[cursorRow - 1].find("C'98"), std::string::npos) << rows[cursorRow - 1];
  // Column 80 and row 25 are never written.
  for (const std::string& row : rows) {
    EXPECT_LE(row.size(), 79u) << row;
  }
  if (rows.size() >= 25) {
    EXPECT_EQ(rows[24], "");
  }
  expectTerminalGivenBack();
}

TEST_F(BannerInTerminal, InputFromDevNullShowsExactlyOneMark) {
  start(wadroll() + " < /dev/null");
  ASSERT_EQ(status(), 0);
  EXPECT_EQ(count(screenText(), "C'98"), 1u) << screenText();
  expectTerminalGivenBack();
}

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
  EXPECT_EQ(count(screenText(), "C'98"), 0u) << "nothing on the screen";
  expectTerminalGivenBack();
}

TEST_F(BannerInTerminal, TerminationSignalGivesTheTerminalBack) {
  // Without job control, sh gives a background command /dev/null as input; the pane's
  // terminal is named to keep the keyboard.
  start(wadroll() + " < /dev/tty & echo $! > pid; wait $!");
  ASSERT_TRUE(marksShown(20)) << screenText();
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

// The Windows build in a console: wadroll.exe runs under Wine in a tmux pane, whose terminal
// Wine's console shows, and the test reads the pane and types keys, as for the POSIX build in
// banner_terminal_test.cpp. What the pane shows is Wine's rendering of the console's screen
// buffer; docs/windows.md says what it cannot show.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reading/charset/text_decoding.h"
#include "support/description_files.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "support/tmux.h"
#include "support/wine.h"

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

// The rows that `output`, written with CR LF line ends, shows on a console.
std::vector<std::string> rowsOf(const std::string& output) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t end = output.find("\r\n"); end != std::string::npos;
       end = output.find("\r\n", start)) {
    rows.push_back(output.substr(start, end - start));
    start = end + 2;
  }
  return rows;
}

// `row` as the pane shows it: code page 437 in UTF-8, trailing blanks cut.
std::string shownInCodePage437(std::string_view row) {
  std::string shown;
  appendAsUtf8(shown, row, TextEncoding::CodePage437);
  return shown.substr(0, shown.find_last_not_of(' ') + 1);
}

// What the POSIX build writes for `words` when standard output is no terminal.
std::string posixOutput(const TempDir& dir, const std::vector<std::string>& words) {
  testing::ProcessOptions options;
  options.workingDirectory = dir.path();
  std::vector<std::string> argv = {wadrollBinary()};
  argv.insert(argv.end(), words.begin(), words.end());
  return runProcess(argv, options).output;
}

// One tmux pane of 80 by 25 cells in a temporary directory, running Wine with the program in a
// shell script that records the exit status and whatever input the program left unread.
class WindowsConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    windows_ = testing::windowsProgram(&whyNot);
    if (!windows_) {
      GTEST_SKIP() << whyNot;
    }
    pane_ = TmuxPane::in(dir_);
    if (!pane_) {
      GTEST_SKIP() << "tmux is not installed";
    }
  }

  // A prefix of the test's own, which Wine makes on its first start there, as on a new clone.
  void useFreshPrefix() {
    windows_->prefix = dir_.at("wine");
    freshPrefix_ = true;
  }

  void TearDown() override {
    if (freshPrefix_) {
      testing::endWineSession(*windows_);
    }
  }

  // Wine's console takes the terminal's first row for its buffer's, so the program starts in a
  // fresh pane, before anything else is written there. Wine leaves the terminal's Ctrl-C a
  // signal, which the whole foreground group gets: the script outlives it.
  void start(const std::vector<std::string>& words, const std::string& before = "") {
    dir_.write("run.sh", "trap : INT\n" + before + testing::wineCommand(*windows_, words) +
                             "\n"
                             "echo $? > status.new && mv status.new status\n"
                             "stty -icanon -echo min 0 time 3; cat > leftover\n"
                             "touch done\n"
                             "exec sleep 600\n");
    ASSERT_TRUE(pane_->start(80, 25, "sh " + dir_.at("run.sh")));
  }

  // The program started by Wine's command prompt, as from a console where the user typed it.
  void startFromCommandPrompt(std::vector<std::string> words) {
    words.insert(words.begin(), {"/c", testing::windowsPath(windows_->program)});
    testing::WindowsProgram commandPrompt = *windows_;
    commandPrompt.program = "cmd";
    windows_ = commandPrompt;
    start(words);
  }

  // The program with `arguments` from a batch file that sets code page 1252 first. They may
  // name the variable FOLDER, which holds `folder`: the environment reaches the command line as
  // what it spells, where bytes in the batch file would be read in one code page or another.
  void startInCodePage1252(const std::string& arguments, const std::string& folder = "") {
    dir_.write("run.bat", "@chcp 1252 > NUL\r\n@" + testing::windowsPath(windows_->program) +
                              " " + arguments + "\r\n");
    testing::WindowsProgram commandPrompt = *windows_;
    commandPrompt.program = "cmd";
    windows_ = commandPrompt;
    start({"/c", "run.bat"}, "export FOLDER='" + folder + "'\n");
  }

  bool shows(std::string_view text, std::chrono::milliseconds limit = 30s) const {
    return waitUntil([&] { return pane_->screenText().find(text) != std::string::npos; }, limit);
  }

  std::optional<int> status(std::chrono::milliseconds limit = 20s) const {
    if (!waitUntil([&] { return dir_.exists("status"); }, limit)) {
      return std::nullopt;
    }
    return std::stoi(dir_.read("status"));
  }

  void expectNoInputLeft() const {
    ASSERT_TRUE(waitUntil([&] { return dir_.exists("done"); }, 10s));
    EXPECT_EQ(visible(dir_.read("leftover")), "") << "input the program should have taken";
  }

  TempDir dir_;
  std::optional<testing::WindowsProgram> windows_;
  std::unique_ptr<TmuxPane> pane_;
  bool freshPrefix_ = false;
};

// From a command prompt, whose console the program shares: the usage screen, and the program
// ends at once. Wine's first start in a prefix, which makes it and says so, adds nothing above it.
TEST_F(WindowsConsole, TheUsageScreenShowsTheLinesOfThePosixBuild) {
  const std::vector<std::string> expected = rowsOf(posixOutput(dir_, {}));
  ASSERT_EQ(expected.size(), 6u);
  useFreshPrefix();
  startFromCommandPrompt({});
  ASSERT_EQ(status(120s), 0) << pane_->screenText();
  const std::vector<std::string> rows = pane_->screenRows();
  ASSERT_GE(rows.size(), expected.size()) << pane_->screenText();
  for (std::size_t row = 0; row < expected.size(); ++row) {
    EXPECT_EQ(rows[row], expected[row]) << "row " << row + 1;
  }
  EXPECT_EQ(pane_->screenText().find("Hit any key"), std::string::npos) << pane_->screenText();
  EXPECT_EQ(pane_->screenText().find("Folders and archives"), std::string::npos)
      << pane_->screenText();
  expectNoInputLeft();
}

// Alone in its console, as after a double click (under Wine a program started from the
// terminal is too): the window would close with the usage screen, so the program waits for a
// key first; a run that took a key already (a failure's prompt) does not ask for another.
TEST_F(WindowsConsole, AloneInItsConsoleTheUsageScreenWaitsForAKey) {
  const std::vector<std::string> expected = rowsOf(posixOutput(dir_, {}));
  start({});
  ASSERT_TRUE(shows("Hit any key to close this window")) << pane_->screenText();
  const std::vector<std::string> rows = pane_->screenRows();
  ASSERT_GE(rows.size(), expected.size()) << pane_->screenText();
  for (std::size_t row = 0; row < expected.size(); ++row) {
    EXPECT_EQ(rows[row], expected[row]) << "row " << row + 1;
  }
  // Below it the way to the modern form, which a window that closes gives no --help to find.
  ASSERT_GE(rows.size(), expected.size() + 2) << pane_->screenText();
  EXPECT_EQ(rows[6], "Folders and archives: wadroll PATH... -o catalogue.htm (or .txt .json .csv)");
  EXPECT_EQ(rows[7], "In a command prompt, wadroll --help shows every option.");
  EXPECT_FALSE(status(1s)) << "ended before the key";
  pane_->sendKeys({"x"});
  EXPECT_EQ(status(), 0) << pane_->screenText();
  expectNoInputLeft();
}

// A listing to the screen goes down from the console's cursor and moves the buffer up at its
// bottom; its separator lines (byte 196) and its letters above 127 show in code page 437 in a
// console that had another: the batch file sets code page 1252 first, where byte 196 is a
// letter.
TEST_F(WindowsConsole, AListingOnTheScreenShowsInCodePage437) {
  for (const char* name : {"wads.lst", "KEEP.TXT", "MINES.TXT", "BUNKER.TXT", "LIGHTHSE.TXT",
                           "FRAGMENT.TXT", "FJALL.TXT"}) {
    dir_.write(name, testing::fileBytes(testing::sourceDirectory() + "/examples/" + name));
  }
  const std::vector<std::string> listing = rowsOf(posixOutput(dir_, {"wads.lst", "SCRN:"}));
  ASSERT_GT(listing.size(), 24u) << "too short to scroll";
  dir_.write("run.bat", "@chcp 1252 > NUL\r\n@" + testing::windowsPath(windows_->program) +
                            " wads.lst SCRN:\r\n");
  testing::WindowsProgram commandPrompt = *windows_;
  commandPrompt.program = "cmd";
  windows_ = commandPrompt;
  start({"/c", "run.bat"});
  ASSERT_EQ(status(), 0) << pane_->screenText();
  const std::vector<std::string> rows = pane_->screenRows();
  ASSERT_GE(rows.size(), 24u) << pane_->screenText();
  for (std::size_t row = 0; row < 24; ++row) {
    EXPECT_EQ(rows[row], shownInCodePage437(listing[listing.size() - 24 + row]))
        << "row " << row + 1;
  }
  EXPECT_EQ(pane_->cursor(), std::make_pair(25, 1)) << "below the last line";
}

// Names beyond ASCII show as they are in a console whatever its code page: the modern form's
// text, UTF-8, and a classic failure note's name, bytes of the OEM code page (437 here) as the
// list holds them and as the file was looked for. The batch file sets code page 1252 first,
// in which neither's bytes spell them: UTF-8 would show as "TÃ©lÃ©chargements".
TEST_F(WindowsConsole, TheModernFormsMessagesShowTheirNamesAsTheyAre) {
  // A folder that is not there.
  const std::string folder = "T\xc3\xa9l\xc3\xa9" "chargements";
  startInCodePage1252("%FOLDER% -o out.htm", folder);
  EXPECT_TRUE(shows("wadroll: " + folder + ": ")) << pane_->screenText();
  EXPECT_TRUE(status()) << pane_->screenText();
}

TEST_F(WindowsConsole, AClassicFailureNoteShowsItsNameAsTheListSpellsIt) {
  dir_.write("CAFE.LST", "CAF\x90.TXT\r\n");  // E acute in code page 437
  startInCodePage1252("CAFE.LST OUT.TXT");
  ASSERT_TRUE(shows("Hit any key to return to system")) << pane_->screenText();
  pane_->sendKeys({"x"});
  EXPECT_EQ(status(), 53) << pane_->screenText();
  EXPECT_TRUE(shows("wadroll: CAF\xc3\x89.TXT (list line 1): File not found"))
      << pane_->screenText();
}

// The failure's message, then the prompt; the run ends only once a key came, with the failure's
// status. A cursor key is one key, and Ctrl-C is a key too, as on POSIX.
class WindowsConsoleFailure : public WindowsConsole,
                              public ::testing::WithParamInterface<std::string> {};

TEST_P(WindowsConsoleFailure, WaitsForAKeyAndEndsWithItsStatus) {
  const std::vector<std::string> message = rowsOf(posixOutput(dir_, {"missing.lst", "out.txt"}));
  ASSERT_EQ(message.size(), 2u);
  start({"missing.lst", "out.txt"});
  ASSERT_TRUE(shows("Hit any key to return to system")) << pane_->screenText();
  EXPECT_TRUE(shows(message[1], 1s)) << pane_->screenText();
  EXPECT_FALSE(status(500ms)) << "ended before the key";
  pane_->sendKeys({GetParam()});
  EXPECT_EQ(status(), 53) << pane_->screenText();
  EXPECT_FALSE(dir_.exists("out.txt"));
  expectNoInputLeft();
}

INSTANTIATE_TEST_SUITE_P(Keys, WindowsConsoleFailure, ::testing::Values("x", "Up", "C-c"));

// A list entry that names a serial port (COM1, or AUX, its other name) waits for data that
// never comes, as a terminal named in a list does on POSIX; Ctrl-C ends the wait at once, and the
// listing keeps the entries before it, as the POSIX build's does after SIGINT.
class WindowsConsoleSerialPort : public WindowsConsole,
                                 public ::testing::WithParamInterface<std::string> {};

TEST_P(WindowsConsoleSerialPort, CtrlCEndsTheWaitAndKeepsTheEntriesBefore) {
  dir_.write("KEEP.TXT", testing::kCastleKeep);
  dir_.write("ONE.LST", "KEEP.TXT\r\n");
  dir_.write("WADS.LST", "KEEP.TXT\r\n" + GetParam() + "\r\n");
  posixOutput(dir_, {"ONE.LST", "KEPT.TXT"});
  const std::string kept = dir_.read("KEPT.TXT");
  start({"WADS.LST", "OUT.TXT"});
  ASSERT_TRUE(waitUntil([&] { return dir_.exists("OUT.TXT"); }, 30s)) << pane_->screenText();
  EXPECT_FALSE(status(1s)) << "did not wait for the port";
  pane_->sendKeys({"C-c"});
  EXPECT_EQ(status(5s), 130) << pane_->screenText();
  EXPECT_EQ(visible(dir_.read("OUT.TXT")), visible(kept));
}

INSTANTIATE_TEST_SUITE_P(Names, WindowsConsoleSerialPort, ::testing::Values("COM1", "AUX"));

TEST_F(WindowsConsole, TheBannerScreenRunsUntilAKey) {
  start({"X", "Y", "/C98"});
  ASSERT_TRUE(waitUntil([&] { return count(pane_->screenText(), "C'98") >= 20; }, 30s))
      << pane_->screenText();
  pane_->sendKeys({"q"});
  ASSERT_EQ(status(5s), 0);
  // The marks stay inside the top left 80 by 24 cells; the cursor ends in column 1 of the row
  // below the last mark.
  const std::vector<std::string> rows = pane_->screenRows();
  for (const std::string& row : rows) {
    EXPECT_LE(row.size(), 79u) << row;
  }
  if (rows.size() >= 25) {
    EXPECT_EQ(rows[24], "");
  }
  const auto [cursorRow, cursorColumn] = pane_->cursor();
  EXPECT_EQ(cursorColumn, 1);
  ASSERT_GE(cursorRow, 2);
  ASSERT_LE(cursorRow, 24);
  EXPECT_NE(rows[cursorRow - 2].find("C'98"), std::string::npos) << rows[cursorRow - 2];
  EXPECT_FALSE(dir_.exists("X"));
  EXPECT_FALSE(dir_.exists("Y"));
  expectNoInputLeft();
}

// Standard input from a pipe: the banner waits for the pipe's byte and ends with one mark.
TEST_F(WindowsConsole, ABannerFedByAPipeEndsAfterItsFirstByte) {
  start({"X", "Y", "/C98"}, "(sleep 2; printf x) | ");
  ASSERT_EQ(status(), 0) << pane_->screenText();
  EXPECT_EQ(count(pane_->screenText(), "C'98"), 1u) << pane_->screenText();
}

}  // namespace
}  // namespace wadroll

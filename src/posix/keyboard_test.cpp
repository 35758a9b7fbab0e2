#include "posix/keyboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/pseudo_terminal.h"
#include "support/temp_dir.h"
#include "support/waiting.h"

namespace wadroll {
namespace {

using namespace std::string_literals;
using testing::PseudoTerminal;
using testing::sameSettings;
using testing::visible;

// Polls until `count` keys came or a second passed; then polls once more, which must find
// nothing left over.
std::vector<std::string> pollKeys(Keyboard& keyboard, std::size_t count) {
  std::vector<std::string> keys;
  testing::waitUntil(
      [&] {
        const KeyPoll poll = keyboard.pollKey();
        if (poll.outcome == KeyPoll::Outcome::Key) {
          keys.push_back(visible(poll.key));
        } else if (poll.outcome == KeyPoll::Outcome::InputEnded) {
          keys.push_back("(end)");
        }
        return keys.size() >= count;
      },
      std::chrono::seconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (keyboard.pollKey().outcome != KeyPoll::Outcome::NoKey) {
    keys.push_back("(more)");
  }
  return keys;
}

TEST(RealKeyboard, TerminalKeysComeWholeInRawModeThatReleaseUndoes) {
  struct Case {
    std::string typed;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"x", {"x"}},
      {"\x03", {"\\x03"}},  // Ctrl-C is a key, not a signal
      {"\r", {"\\r"}},
      {"\x1b[A", {"\\x00H"}},
      {"\x1bOP", {"\\x00;"}},
      {"\x1b[6~q", {"\\x00Q", "q"}},
      {"\x1b[1;5C", {"\\x00M"}},
      {"\x1b", {"\\x1B"}},
      {"\x1bx", {"\\x1B", "x"}},
      {"ab", {"a", "b"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(visible(test.typed));
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ready());
    const termios before = terminal.settings();
    RealKeyboard keyboard(terminal.slave(), terminal.slave());
    EXPECT_TRUE(keyboard.isTerminal());
    EXPECT_EQ(keyboard.pollKey(), KeyPoll{}) << "nothing typed yet";
    EXPECT_TRUE(terminal.isRaw());
    terminal.type(test.typed);
    EXPECT_EQ(pollKeys(keyboard, test.keys.size()), test.keys);
    keyboard.release();
    EXPECT_TRUE(sameSettings(terminal.settings(), before));
    keyboard.release();
    EXPECT_TRUE(sameSettings(terminal.settings(), before));
  }
}

TEST(RealKeyboard, WaitForKeyIsRawOnlyWhileItWaits) {
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ready());
  const termios before = terminal.settings();
  RealKeyboard keyboard(terminal.slave(), terminal.slave());
  std::thread typist([&terminal] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    terminal.type("\x1b[B");
  });
  const KeyPoll key = keyboard.waitForKey();
  typist.join();
  EXPECT_EQ(visible(key.key), "\\x00P");
  EXPECT_TRUE(sameSettings(terminal.settings(), before));
}

// True when the system lets this process put bytes into a terminal's input that is not its
// controlling one (it needs CAP_SYS_ADMIN, and some kernels refuse TIOCSTI to everyone).
bool mayGiveBackInput() {
  PseudoTerminal terminal;
  const char byte = 'x';
  return terminal.ready() && ioctl(terminal.slave(), TIOCSTI, &byte) == 0;
}

// Keys typed around the answer go back into the terminal's input in their order: another reader
// of the terminal (here a second keyboard, with nothing read ahead) gets them. Where the system
// refuses that, the keyboard keeps them for its own polls.
TEST(RealKeyboard, CursorReportIsReadUnechoedAndKeysAroundItGoBackToTheTerminal) {
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ready());
  const termios before = terminal.settings();
  RealKeyboard keyboard(terminal.slave(), terminal.slave());
  bool rawWhenAsked = false;
  const auto report = keyboard.readCursorReport(
      [&] {
        rawWhenAsked = terminal.isRaw();
        terminal.type("k\x1b[12;34Rz");
      },
      std::chrono::milliseconds(1000));
  EXPECT_TRUE(rawWhenAsked);
  EXPECT_EQ(report, (CursorPosition{12, 34}));
  EXPECT_TRUE(sameSettings(terminal.settings(), before)) << "raw only for the question";
  RealKeyboard shell(terminal.slave(), terminal.slave());
  Keyboard& reader = mayGiveBackInput() ? shell : keyboard;
  EXPECT_EQ(pollKeys(reader, 2), (std::vector<std::string>{"k", "z"}));
  reader.release();
}

// An answer that misses the wait for it (a slow link) is neither echoed nor left for the shell:
// the terminal stays quiet, Ctrl-C still a stop, until the answer is read by the next poll for
// a key, or by release. The keys typed around it are keys.
TEST(RealKeyboard, AnAnswerLaterThanTheWaitIsTakenAndTheKeysAroundItKept) {
  for (const bool polled : {false, true}) {
    SCOPED_TRACE(polled ? "taken by a poll" : "taken by release");
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ready());
    terminal.showAsWritten();
    const termios before = terminal.settings();
    RealKeyboard keyboard(terminal.slave(), terminal.slave());
    EXPECT_EQ(keyboard.readCursorReport([] {}, std::chrono::milliseconds(20)), std::nullopt);
    EXPECT_FALSE(terminal.echoes());
    EXPECT_NE(terminal.settings().c_lflag & ISIG, 0u) << "Ctrl-C still stops the run";
    terminal.type("k\x1b[12;34Rz");
    RealKeyboard shell(terminal.slave(), terminal.slave());
    if (polled) {
      EXPECT_EQ(pollKeys(keyboard, 2), (std::vector<std::string>{"k", "z"}));
      keyboard.release();
    } else {
      keyboard.release();
      Keyboard& reader = mayGiveBackInput() ? shell : keyboard;
      EXPECT_EQ(pollKeys(reader, 2), (std::vector<std::string>{"k", "z"}));
      reader.release();
    }
    EXPECT_TRUE(sameSettings(terminal.settings(), before));
    EXPECT_EQ(pollKeys(shell, 0), std::vector<std::string>{}) << "the answer is gone";
    shell.release();
    EXPECT_EQ(visible(terminal.shown()), "") << "nothing echoed";
  }
}

// Before a prompt whose key is then awaited: a key typed from then on does not show.
TEST(RealKeyboard, AfterStopEchoAKeyTypedBeforeTheWaitIsNotEchoed) {
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ready());
  terminal.showAsWritten();
  const termios before = terminal.settings();
  RealKeyboard keyboard(terminal.slave(), terminal.slave());
  keyboard.stopEcho();
  EXPECT_FALSE(terminal.echoes());
  terminal.type("k");
  EXPECT_EQ(keyboard.waitForKey(), (KeyPoll{KeyPoll::Outcome::Key, "k"}));
  EXPECT_FALSE(terminal.echoes()) << "until release";
  keyboard.release();
  EXPECT_TRUE(sameSettings(terminal.settings(), before));
  EXPECT_EQ(visible(terminal.shown()), "");
}

TEST(RealKeyboard, KeysTypedAheadAreNotReadPastToAsk) {
  // A line not yet ended, and one ended with Enter.
  for (const std::string& typed : {"ls"s, "ls\n"s}) {
    SCOPED_TRACE(visible(typed));
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ready());
    terminal.type(typed);
    RealKeyboard keyboard(terminal.slave(), terminal.slave());
    bool asked = false;
    EXPECT_EQ(keyboard.readCursorReport([&asked] { asked = true; }, std::chrono::milliseconds(50)),
              std::nullopt);
    EXPECT_FALSE(asked);
    RealKeyboard shell(terminal.slave(), terminal.slave());
    std::vector<std::string> expected = {"l", "s"};
    if (typed.size() == 3) {
      expected.push_back("\\n");
    }
    EXPECT_EQ(pollKeys(shell, expected.size()), expected);
    shell.release();
  }
}

TEST(RealKeyboard, NoTerminalShowingTheScreenIsNotAsked) {
  PseudoTerminal keys;
  PseudoTerminal screen;
  ASSERT_TRUE(keys.ready() && screen.ready());
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  struct Case {
    const char* name;
    int keyboardFd;
    int screenFd;
  };
  const Case cases[] = {
      {"the screen is a pipe", keys.slave(), pipeEnds[1]},
      {"the screen is another terminal", keys.slave(), screen.slave()},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    RealKeyboard keyboard(test.keyboardFd, test.screenFd);
    bool asked = false;
    EXPECT_EQ(keyboard.readCursorReport([&asked] { asked = true; }, std::chrono::milliseconds(50)),
              std::nullopt);
    EXPECT_FALSE(asked);
  }
  close(pipeEnds[0]);
  close(pipeEnds[1]);
}

// What a keyboard does in the background of its terminal, as a bit each: 1 it counts as a
// terminal to wait on, 2 a poll found a key, 4 it asked for the cursor; 100 when it was stopped.
// The terminal becomes the controlling one of a new session, and the keyboard runs in a process
// group of its own, in that session's background.
int inBackgroundOf(const PseudoTerminal& terminal) {
  const pid_t session = fork();
  if (session == 0) {
    if (setsid() < 0 || ioctl(terminal.slave(), TIOCSCTTY, 0) != 0) {
      _exit(101);
    }
    const pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      RealKeyboard keyboard(terminal.slave(), terminal.slave());
      int found = keyboard.isTerminal() ? 1 : 0;
      found |= keyboard.pollKey().outcome != KeyPoll::Outcome::NoKey ? 2 : 0;
      bool asked = false;
      keyboard.readCursorReport([&asked] { asked = true; }, std::chrono::milliseconds(50));
      found |= asked ? 4 : 0;
      keyboard.release();
      _exit(found);
    }
    int status = 0;
    waitpid(job, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
      kill(job, SIGKILL);
      _exit(100);
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 102);
  }
  int status = 0;
  waitpid(session, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RealKeyboard, InTheBackgroundOfItsTerminalItLeavesTheTerminalAlone) {
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ready());
  const termios before = terminal.settings();
  terminal.type("k");
  EXPECT_EQ(inBackgroundOf(terminal), 0);
  EXPECT_TRUE(sameSettings(terminal.settings(), before));
  RealKeyboard shell(terminal.slave(), terminal.slave());
  EXPECT_EQ(pollKeys(shell, 1), std::vector<std::string>{"k"}) << "the key is left for the shell";
  shell.release();
}

// As a file read does, a poll waits for the pipe's next byte.
TEST(RealKeyboard, OtherInputGivesItsBytesWaitedForAndThenItsEnd) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  RealKeyboard keyboard(pipeEnds[0], pipeEnds[1]);
  EXPECT_FALSE(keyboard.isTerminal());
  std::thread writer([&pipeEnds] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(write(pipeEnds[1], "a\x1b[A", 4), 4);
    close(pipeEnds[1]);
  });
  EXPECT_EQ(keyboard.pollKey(), (KeyPoll{KeyPoll::Outcome::Key, "a"}));
  writer.join();
  EXPECT_EQ(pollKeys(keyboard, 4), (std::vector<std::string>{"\\x1B", "[", "A", "(end)", "(more)"}))
      << "the end stays the end";
  close(pipeEnds[0]);
}

}  // namespace
}  // namespace wadroll

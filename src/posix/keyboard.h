// RealKeyboard: the keyboard on standard input (or another file descriptor, for tests). On a
// terminal it switches to raw mode (no line editing, no echo, Ctrl-C a key rather than a
// signal) while keys are polled or awaited, and gives the saved settings back on release, at
// exit and on a second stop signal; it never changes the mode of a terminal whose foreground
// is another process group's, so a background run is not stopped by SIGTTOU. Anything else on
// standard input gives its bytes as keys. Bytes it read but does not use go back into the
// terminal's input (TIOCSTI); where the system refuses that, they wait for the next poll. An
// answer to the cursor question that comes after the wait for it is still taken, when keys are
// read or at the latest on release, so that it never reaches the shell.
#pragma once

#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/keyboard.h"

namespace wadroll {

class RealKeyboard : public Keyboard {
 public:
  // `screenFd` is where the screen is written: the cursor question goes to the terminal that
  // shows it.
  explicit RealKeyboard(int fd = STDIN_FILENO, int screenFd = STDOUT_FILENO);
  ~RealKeyboard() override;
  RealKeyboard(const RealKeyboard&) = delete;
  RealKeyboard& operator=(const RealKeyboard&) = delete;

  bool isTerminal() const override;
  KeyPoll pollKey() override;
  KeyPoll waitForKey() override;
  void discardTypeAhead() override;
  void stopEcho() override;
  std::optional<CursorPosition> readCursorReport(const std::function<void()>& sendRequest,
                                                 std::chrono::milliseconds timeout) override;
  void release() override;

 private:
  int nextByte(int timeoutMilliseconds);
  std::string takeKey(int firstByte);
  void giveBackUnused(int terminalFd, std::string bytes);
  void takeLateAnswer();
  void answerArrived();

  int fd_;
  int screenFd_;
  bool terminal_;
  std::string pending_;  // bytes read ahead, taken before the descriptor's
  // While the cursor question waits for its answer: the terminal it was asked through (-1:
  // none waits), that descriptor when it was opened for the question, and how long the answer
  // is waited for on release.
  int answerFd_ = -1;
  int openedForAnswer_ = -1;
  std::chrono::steady_clock::time_point lateAnswerDeadline_;
};

}  // namespace wadroll

// RealKeyboard: the keyboard on standard input (or another file descriptor, for tests). On a
// terminal it switches to raw mode (no line editing, no echo, Ctrl-C a key rather than a
// signal) while keys are polled or awaited, and gives the saved settings back on release, at
// exit and on a second stop signal. Anything else on standard input gives its bytes as keys.
#pragma once

#include <unistd.h>

#include <string>

#include "textio/keyboard.h"

namespace wadroll {

class RealKeyboard : public Keyboard {
 public:
  explicit RealKeyboard(int fd = STDIN_FILENO);
  ~RealKeyboard() override;
  RealKeyboard(const RealKeyboard&) = delete;
  RealKeyboard& operator=(const RealKeyboard&) = delete;

  bool isTerminal() const override { return terminal_; }
  KeyPoll pollKey() override;
  KeyPoll waitForKey() override;
  void discardTypeAhead() override;
  std::optional<CursorPosition> readCursorReport(const std::function<void()>& sendRequest,
                                                 std::chrono::milliseconds timeout) override;
  void release() override;

 private:
  class RawModeWhile;

  bool enterRawMode();
  int readByte(int timeoutMilliseconds);
  int nextByte(int timeoutMilliseconds);
  std::string takeKey(int firstByte);

  int fd_;
  bool terminal_;
  std::string pending_;  // bytes read ahead, taken before the descriptor's
};

}  // namespace wadroll

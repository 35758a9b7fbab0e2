// Keyboard: the keys the user types. RealKeyboard reads standard input, in raw mode while keys
// are polled or awaited when it is a terminal; FakeKeyboard plays back keys for tests.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace wadroll {

struct CursorPosition {
  int row = 1;     // 1 is the top row
  int column = 1;  // 1 is the leftmost column
  bool operator==(const CursorPosition&) const = default;
};

// What a poll of the keyboard found.
struct KeyPoll {
  enum class Outcome { NoKey, Key, InputEnded } outcome = Outcome::NoKey;
  std::string key;  // one or two bytes when outcome is Key
  bool operator==(const KeyPoll&) const = default;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual bool isTerminal() const = 0;
  // Takes a waiting key without waiting for one. On a terminal, the first poll puts the
  // keyboard into raw mode (no echo, Ctrl-C a key) until release.
  virtual KeyPoll pollKey() = 0;
  // Waits for one key, not echoed; InputEnded when standard input is used up. A stop signal
  // while waiting throws StopRequested.
  virtual KeyPoll waitForKey() = 0;
  // Throws away keys typed ahead.
  virtual void discardTypeAhead() = 0;
  // Asks the terminal where its cursor is: with the keyboard ready to take the answer unechoed,
  // calls `sendRequest` (which writes the request, DSR 6, to the terminal), then reads the
  // answer, waiting at most `timeout` for it. Keys that arrive before the answer are kept for
  // pollKey. Nothing is sent, and there is no answer, when the keyboard is no terminal.
  virtual std::optional<CursorPosition> readCursorReport(const std::function<void()>& sendRequest,
                                                         std::chrono::milliseconds timeout) = 0;
  // Leaves raw mode, when it was entered; safe to call when it was not.
  virtual void release() = 0;
};

}  // namespace wadroll

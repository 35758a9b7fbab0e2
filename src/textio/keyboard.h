// Keyboard: the keys the user types. RealKeyboard reads standard input, in raw mode while a key
// is awaited when it is a terminal; FakeKeyboard plays back keys for tests.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace wadroll {

struct CursorPosition {
  int row = 1;     // 1 is the top row
  int column = 1;  // 1 is the leftmost column
};

// What a poll of the keyboard found.
struct KeyPoll {
  enum class Outcome { NoKey, Key, InputEnded } outcome = Outcome::NoKey;
  std::string key;  // one or two bytes when outcome is Key
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual bool isTerminal() const = 0;
  // Takes a waiting key without waiting for one.
  virtual KeyPoll pollKey() = 0;
  // Waits for one key, not echoed; InputEnded when standard input is used up.
  virtual KeyPoll waitForKey() = 0;
  // Throws away keys typed ahead.
  virtual void discardTypeAhead() = 0;
  // Reads the terminal's answer to a cursor position request (DSR) that the console has just
  // written, waiting at most `timeout` for it. Keys that arrive before the answer are kept.
  virtual std::optional<CursorPosition> readCursorReport(std::chrono::milliseconds timeout) = 0;
  // Leaves raw mode, when it was entered; safe to call when it was not.
  virtual void release() = 0;
};

}  // namespace wadroll

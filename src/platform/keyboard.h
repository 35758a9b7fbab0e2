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
  // True when standard input is a terminal that keys can be awaited from now: this process is
  // in its foreground (a background job's keys belong to the job in front).
  virtual bool isTerminal() const = 0;
  // Takes a waiting key without waiting for one. On a terminal, the first poll puts the
  // keyboard into raw mode (no echo, Ctrl-C a key) until release; in the background of its
  // terminal there is no key. Input that is no terminal gives its next byte, waited for as a
  // file read waits, or InputEnded.
  virtual KeyPoll pollKey() = 0;
  // Waits for one key, not echoed; InputEnded when standard input is used up. A stop signal
  // while waiting throws StopRequested.
  virtual KeyPoll waitForKey() = 0;
  // Throws away keys typed ahead.
  virtual void discardTypeAhead() = 0;
  // From now until release, keys typed are not echoed, so that a key typed while a prompt for
  // waitForKey shows does not show after it (on a terminal that echoes: raw mode from now on).
  virtual void stopEcho() = 0;
  // Asks the terminal that shows standard output where its cursor is: with that terminal
  // ready to give the answer unechoed, calls `sendRequest` (which writes the request, DSR 6,
  // to standard output), then reads the answer, waiting at most `timeout` for it. The answer
  // comes through standard input when that is the terminal, else through the controlling
  // terminal. Keys that come in with the answer are given back to the terminal's input, in
  // their order. Nothing is sent, and there is no answer, when there is no such terminal,
  // when this process runs in its background, or when keys typed ahead wait already (the
  // answer would queue up behind them). An answer that comes later is still taken and dropped:
  // by the next poll or wait for a key, or by release, which waits a little for it.
  virtual std::optional<CursorPosition> readCursorReport(const std::function<void()>& sendRequest,
                                                         std::chrono::milliseconds timeout) = 0;
  // Leaves raw mode, when it was entered; safe to call when it was not.
  virtual void release() = 0;
};

}  // namespace wadroll

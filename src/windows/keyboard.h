// RealKeyboard: the keyboard on standard input (or another handle, for tests). On a console it
// reads key records with ReadConsoleInput in raw mode (no line editing, no echo, Ctrl-C a key
// rather than a stop) while keys are polled or awaited, and gives the saved input mode back on
// release, at exit and on a second stop. Anything else on standard input (a pipe, a file) is
// read by a thread of its own, so that a wait for its next byte can end on a stop; its bytes
// are the keys.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/keyboard.h"

namespace wadroll {

// The key that a key record stands for, as the PC keyboard gives it: the character's byte, or
// byte 0 and the key's scan code for a key without one (cursor, editing and function keys).
// Empty for a key release and for a modifier key (Shift, Ctrl, Alt, the locks) alone.
std::string keyOfRecord(const KEY_EVENT_RECORD& record);

// Gives back the input mode that raw mode replaced, if any; safe from any thread and twice.
void restoreConsoleInput();

// True when standard input and output are a console that no other process shares, as the
// console that the system opens for a program started by a double click: it closes as soon as
// the program ends. A console shared with a command prompt counts more than one process.
bool aloneInItsConsole();

// For the end of a run alone in its console: unless the run took a key or was stopped, shows a
// prompt and waits for a key, so that what the run showed can be read before the window closes.
void holdTheConsoleForAKey();

class RealKeyboard : public Keyboard {
 public:
  explicit RealKeyboard(HANDLE input = GetStdHandle(STD_INPUT_HANDLE));
  ~RealKeyboard() override;
  RealKeyboard(const RealKeyboard&) = delete;
  RealKeyboard& operator=(const RealKeyboard&) = delete;

  bool isTerminal() const override;
  KeyPoll pollKey() override;
  KeyPoll waitForKey() override;
  void discardTypeAhead() override;
  // The console echoes keys only while a read of a line takes them in, and this keyboard reads
  // key records: a key typed before the wait for it is never echoed. Nothing to do.
  void stopEcho() override {}
  // A console answers no cursor question through its input: the display asks the console
  // itself (windows/display.h). Never sends the request.
  std::optional<CursorPosition> readCursorReport(const std::function<void()>& sendRequest,
                                                 std::chrono::milliseconds timeout) override;
  void release() override;

  struct PipeReader;  // the thread that reads input that is no console, and what it read

 private:
  // The next key among the console's waiting records, or none; waits at most `milliseconds`
  // for the first record.
  std::optional<std::string> nextConsoleKey(DWORD milliseconds);
  KeyPoll nextPipeByte();

  HANDLE input_;
  bool console_;
  std::string repeatedKey_;  // a key record stands for wRepeatCount presses of its key
  int repeatsLeft_ = 0;
  std::shared_ptr<PipeReader> pipe_;  // started by the first read of input that is no console
};

}  // namespace wadroll

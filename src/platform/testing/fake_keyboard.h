// FakeKeyboard: a keyboard for tests. It plays back a list of poll results, answers a cursor
// position request as told, and counts what it was asked to do.
#pragma once

#include <deque>
#include <string>
#include <utility>

#include "platform/keyboard.h"

namespace wadroll {

class FakeKeyboard : public Keyboard {
 public:
  static KeyPoll key(std::string bytes) { return {KeyPoll::Outcome::Key, std::move(bytes)}; }
  static KeyPoll noKey() { return {}; }
  static KeyPoll inputEnded() { return {KeyPoll::Outcome::InputEnded, {}}; }

  bool terminal = true;
  // What the next polls and waits give, in order; when it runs out, polls find no key and
  // waits find the input ended.
  std::deque<KeyPoll> keys;
  // The terminal's answer to a cursor position request; none when it does not answer.
  std::optional<CursorPosition> cursorReport;

  int polls = 0;
  int cursorRequests = 0;
  int discards = 0;
  int echoStops = 0;
  int releases = 0;

  bool isTerminal() const override { return terminal; }
  KeyPoll pollKey() override {
    ++polls;
    return next(noKey());
  }
  KeyPoll waitForKey() override { return next(inputEnded()); }
  void discardTypeAhead() override { ++discards; }
  void stopEcho() override { ++echoStops; }
  std::optional<CursorPosition> readCursorReport(const std::function<void()>& sendRequest,
                                                 std::chrono::milliseconds) override {
    if (!terminal) {
      return std::nullopt;
    }
    ++cursorRequests;
    sendRequest();
    return cursorReport;
  }
  void release() override { ++releases; }

 private:
  KeyPoll next(KeyPoll whenNone) {
    if (keys.empty()) {
      return whenNone;
    }
    KeyPoll poll = keys.front();
    keys.pop_front();
    return poll;
  }
};

}  // namespace wadroll

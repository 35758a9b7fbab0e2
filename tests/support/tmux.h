// Terminal tests in tmux: a tmux server of its own, with its socket and configuration in a
// test's temporary directory, holding one pane of a chosen size that runs a shell command. Only
// that server is ever killed. Also the waiting and counting that such tests need.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"
#include "support/waiting.h"

namespace wadroll::testing {

// How often `part` occurs in `text`, overlapping occurrences counted apart.
std::size_t count(std::string_view text, std::string_view part);

class TmuxPane {
 public:
  // A pane whose server lives in `dir`; none when tmux is not installed.
  static std::unique_ptr<TmuxPane> in(const TempDir& dir);

  TmuxPane(std::string tmuxProgram, const TempDir& dir);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // Starts the server with one pane of `width` by `height` cells, without a status line, that
  // runs `command` (a shell command line) in the directory.
  ::testing::AssertionResult start(int width, int height, const std::string& command);

  ProcessResult tmux(std::vector<std::string> arguments) const;
  // tmux's display-message for `format`, without its line end.
  std::string display(const std::string& format) const;
  // The visible rows, top to bottom, trailing blanks cut.
  std::vector<std::string> screenRows() const;
  std::string screenText() const;
  // The rows that scrolled off into the history, then the visible ones.
  std::vector<std::string> historyAndScreenRows() const;
  // The cursor: row and column counted from 1.
  std::pair<int, int> cursor() const;
  // tmux send-keys with `keys`: key names such as Enter or Up, or literal text.
  void sendKeys(std::vector<std::string> keys) const;

 private:
  // The tmux program on PATH; none when it is not installed.
  static std::optional<std::string> findTmux();
  std::vector<std::string> rows(std::vector<std::string> captureArguments) const;

  std::string tmuxProgram_;
  const TempDir& dir_;
  std::string socket_;
  bool started_ = false;
};

}  // namespace wadroll::testing

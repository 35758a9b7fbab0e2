/*
 * Drives a private tmux server by running the tmux program once per request, each time with the
 * same socket path. start() must succeed before the screen, cursor and key methods have a pane to
 * work on. They hold no copy of the screen: each call asks the server again, so a test can poll
 * them until the expected text appears.
 */
#include "support/tmux.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace wadroll::testing {

std::size_t count(std::string_view text, std::string_view part) {
  std::size_t found = 0;
  // Stepping by one character finds overlaps: "aa" occurs twice in "aaa". An empty `part` is found
  // at each position and at the end, giving size + 1.
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
    ++found;
  }
  return found;
}

std::optional<std::string> TmuxPane::findTmux() {
  const char* path = std::getenv("PATH");
  std::istringstream directories(path ? path : "/usr/bin:/bin");
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    const std::string candidate = directory + "/tmux";
    // An empty PATH entry is skipped; it would otherwise turn into "/tmux" in the root directory.
    if (!directory.empty() && access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

std::unique_ptr<TmuxPane> TmuxPane::in(const TempDir& dir) {
  const std::optional<std::string> tmux = findTmux();
  return tmux ? std::make_unique<TmuxPane>(*tmux, dir) : nullptr;
}

// Only a reference to `dir` is kept, so the TempDir must outlive the pane, whose socket also lies
// in it.
TmuxPane::TmuxPane(std::string tmuxProgram, const TempDir& dir)
    : tmuxProgram_(std::move(tmuxProgram)), dir_(dir), socket_(dir.at("tmux.socket")) {}

TmuxPane::~TmuxPane() {
  if (started_) {
    tmux({"kill-server"});
  }
}

::testing::AssertionResult TmuxPane::start(int width, int height, const std::string& command) {
  // A status line would take a row from the pane, and the size check below would then fail.
  dir_.write("tmux.conf", "set -g status off\n");
  const ProcessResult result =
      tmux({"-f", dir_.at("tmux.conf"), "new-session", "-d", "-x", std::to_string(width), "-y",
            std::to_string(height), "-c", dir_.path(), command});
  if (result.exitStatus != 0) {
    return ::testing::AssertionFailure() << "tmux new-session: " << result.errors;
  }
  // Set before the size is checked, so that the destructor also stops a server whose pane came out
  // wrong.
  started_ = true;
  const std::string size = display("#{pane_width}x#{pane_height}");
  if (size != std::to_string(width) + "x" + std::to_string(height)) {
    return ::testing::AssertionFailure() << "the pane is " << size;
  }
  return ::testing::AssertionSuccess();
}

ProcessResult TmuxPane::tmux(std::vector<std::string> arguments) const {
  // The socket option must stand before the tmux command, so it goes in front of whatever the
  // caller passed.
  arguments.insert(arguments.begin(), {tmuxProgram_, "-S", socket_});
  ProcessOptions options;
  options.timeoutSeconds = 10;
  return runProcess(arguments, options);
}

std::string TmuxPane::display(const std::string& format) const {
  std::string shown = tmux({"display-message", "-p", format}).output;
  if (!shown.empty() && shown.back() == '\n') {
    shown.pop_back();
  }
  return shown;
}

std::vector<std::string> TmuxPane::rows(std::vector<std::string> captureArguments) const {
  captureArguments.insert(captureArguments.begin(), {"capture-pane", "-p"});
  std::vector<std::string> rows;
  std::istringstream lines(tmux(captureArguments).output);
  for (std::string line; std::getline(lines, line);) {
    rows.push_back(line);
  }
  return rows;
}

std::vector<std::string> TmuxPane::screenRows() const {
  return rows({});
}

std::string TmuxPane::screenText() const {
  return tmux({"capture-pane", "-p"}).output;
}

std::vector<std::string> TmuxPane::historyAndScreenRows() const {
  // Here -S is capture-pane's start line, not the socket; "-" means the beginning of the history.
  return rows({"-S", "-"});
}

std::pair<int, int> TmuxPane::cursor() const {
  const std::string shown = display("#{cursor_y},#{cursor_x}");
  const std::size_t comma = shown.find(',');
  // tmux counts from 0: a reply of "4,9" gives row 5, column 10.
  return {std::stoi(shown.substr(0, comma)) + 1, std::stoi(shown.substr(comma + 1)) + 1};
}

void TmuxPane::sendKeys(std::vector<std::string> keys) const {
  keys.insert(keys.begin(), "send-keys");
  tmux(keys);
}

}  // namespace wadroll::testing

#include "text/run_ends.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "text/failure_note.h"
#include "platform/stop_signals.h"

namespace wadroll {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kModuleName = "WADROLL ";
constexpr std::string_view kKeyPrompt = "Hit any key to return to system";
constexpr auto kPauseBeforePrompt = std::chrono::milliseconds(150);

// Closes every file; a close that fails shows its message and becomes the run's failure.
std::optional<RunError> closeEverything(const RunSurroundings& run) {
  std::optional<RunError> failure;
  try {
    run.files.closeAll();
  } catch (const RunError& closing) {
    run.output.write(failureMessage(closing));
    failure = closing;
  }
  return failure;
}

void waitForAnyKey(const RunSurroundings& run) {
  // A key typed in the pause is thrown away; it must not show after the prompt either.
  run.keyboard.stopEcho();
  run.output.write(kLineEnd);
  run.output.write(kKeyPrompt);
  run.clock.pause(kPauseBeforePrompt);
  run.keyboard.discardTypeAhead();
  try {
    run.keyboard.waitForKey();
  } catch (const StopRequested&) {
    // A stop signal while waiting counts as the key.
  }
  run.output.write(kLineEnd);
}

}  // namespace

std::string failureMessage(const RunError& failure) {
  char location[16];
  std::snprintf(location, sizeof location, "0000:%04X", static_cast<unsigned>(failure.location()));
  std::string line(kLineEnd);
  line.append(failure.message());
  line.append(" in ");
  line.append("module ");
  line.append(kModuleName);
  line.append(" at address ");
  line.append(location);
  line.append(kLineEnd);
  return line;
}

int endRun(const RunSurroundings& run) {
  try {
    run.files.closeAll();
  } catch (const RunError& closing) {
    return failureEnd(run, closing);
  }
  run.console.giveBack();
  // A stop signal that came too late to stop anything, while the last block was written out
  // for one, still tells whoever started the run that it was asked to stop.
  if (const int signal = pendingStopSignal(); signal != 0) {
    return 128 + signal;
  }
  return 0;
}

int failureEnd(const RunSurroundings& run, const RunError& failure) {
  // The message stays on the terminal's own screen, not on one that goes away with the run.
  run.console.leaveFullScreen();
  run.output.write(failureMessage(failure));
  const std::optional<RunError> closing = closeEverything(run);
  if (run.keyboard.isTerminal() && run.output.isTerminal()) {
    waitForAnyKey(run);
  }
  run.console.giveBack();
  run.errors.writeInNamesCodePage(failureNote(failure, run.files));
  if (closing) {
    run.errors.writeInNamesCodePage(failureNote(*closing, run.files));
  }
  return static_cast<int>(closing ? closing->number() : failure.number());
}

int stopEnd(const RunSurroundings& run, int signal) {
  closeEverything(run);
  run.console.giveBack();
  return 128 + signal;
}

}  // namespace wadroll

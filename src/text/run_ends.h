// The two ends of a run. The normal end closes every file and gives the screen back; the
// failure end first shows the failure's message on standard output, closes every file (so every
// line a writer accepted reaches its file), asks for a key when the user sits at a terminal, and
// exits with the error number. A stop signal ends the run like a failure, without a message.
#pragma once

#include "platform/clock.h"
#include "text/console.h"
#include "text/file_table.h"
#include "platform/keyboard.h"
#include "platform/run_error.h"
#include "platform/standard_error.h"
#include "platform/standard_output.h"

namespace wadroll {

struct RunSurroundings {
  FileTable& files;
  Console& console;
  StandardOutput& output;
  Keyboard& keyboard;
  Clock& clock;
  StandardError& errors;
};

// Each returns the process's exit status: 0, the error number, or 128 + the signal number. A
// normal end with a stop signal pending (it came during the last close) gives 128 + the signal;
// a failure end gives its error number whatever the signal.
int endRun(const RunSurroundings& run);
int failureEnd(const RunSurroundings& run, const RunError& failure);
int stopEnd(const RunSurroundings& run, int signal);

// The line a failure shows, with its line ends: CR LF, the message, " in module WADROLL  at
// address 0000:" and the location in four upper-case hexadecimal digits, CR LF. After the
// messages, and the key wait when there is one, the failure end writes the failure note of each
// failure shown to standard error (failure_note.h).
std::string failureMessage(const RunError& failure);

}  // namespace wadroll

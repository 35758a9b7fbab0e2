// The seam to the operating system: the one set-up the program entry makes first, and the real
// implementations of the outside world's interfaces. posix/ implements it on POSIX systems; a
// Windows back end provides the same functions from windows/.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/collection_files.h"
#include "platform/display.h"
#include "platform/file_system.h"
#include "platform/keyboard.h"
#include "platform/read_ahead.h"
#include "platform/standard_error.h"
#include "platform/standard_output.h"

namespace wadroll {

// The machine's files, standard output, keyboard, clock, standard error, display and
// read-ahead, for the whole run; and the files of a collection as the modern form takes them.
struct RealPlatform {
  std::unique_ptr<FileSystem> files;
  std::unique_ptr<StandardOutput> output;
  std::unique_ptr<Keyboard> keyboard;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<StandardError> errors;
  std::unique_ptr<Display> display;      // draws on the terminal of `output`
  std::unique_ptr<ReadAhead> readAhead;  // null when the environment turns it off
  std::unique_ptr<CollectionFiles> collection;
  bool ownConsole = false;  // a console that closes as the program ends (Windows)
};

// Readies the process (the standard streams kept apart from the files the tool opens, the stop
// requests caught) and builds the real implementations. Call it before anything else.
// WADROLL_READ_AHEAD=0 in the environment leaves the read-ahead out, for the benchmark.
RealPlatform setUpPlatform();

// The arguments after the program's name, each as UTF-8: on POSIX the bytes as the shell gave
// them; on Windows taken from the wide command line, since `argv` there holds only what the
// ANSI code page can spell and a name in any other script would arrive as question marks.
std::vector<std::string> programArguments(int argc, char** argv);

// Catches the stop requests described in platform/stop_signals.h. Part of setUpPlatform; tests
// of the stop behaviour call it alone.
void installStopHandlers();

// The last call of the program entry, once the run has ended and the platform is torn down:
// when `status` is that of a stop by the interrupt, termination or hang-up signal that is
// recorded (128 + its number), ends the process by that signal, so that the shell which started
// it sees it killed by the signal, as any program so stopped, and a loop around it ends at the
// first interrupt. Returns otherwise: after a failure, a broken pipe (141 stays an exit status),
// and always on Windows, which has no such signals.
void endByStopSignal(int status);

}  // namespace wadroll

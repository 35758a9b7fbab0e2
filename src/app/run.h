// run: one start of the tool, from the command text to the exit status. It shows the usage
// screen, runs the banner screen or writes the listing, and ends the run at either end.
#pragma once

#include <string_view>

#include "textio/clock.h"
#include "textio/display.h"
#include "textio/file_system.h"
#include "textio/keyboard.h"
#include "textio/read_ahead.h"
#include "textio/standard_error.h"
#include "textio/standard_output.h"

namespace wadroll {

// The outside world of a run: real in the program, doubles in tests.
struct Platform {
  FileSystem& files;
  StandardOutput& output;
  Keyboard& keyboard;
  Clock& clock;
  // Where a failure end writes its note, and where a long listing shows its progress when it
  // is a terminal.
  StandardError& errors;
  // Draws the console's screen when standard output is a terminal.
  Display& display;
  ReadAhead* readAhead = nullptr;  // none: nothing is read ahead
};

int run(std::string_view commandText, const Platform& platform);

}  // namespace wadroll

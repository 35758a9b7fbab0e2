// run: one start of the tool, from the command text to the exit status. It shows the usage
// screen, runs the banner screen or writes the listing, and ends the run at either end.
// runProgram first chooses between that classic form and the modern one for collections.
#pragma once

#include <string>
#include <string_view>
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
  // The files as the modern form reads and writes them; only the modern form needs them.
  CollectionFiles* collection = nullptr;
  // The console is the program's own and closes as it ends, as that of a double-clicked
  // wadroll.exe does: the usage screen then shows the way to the modern form as well.
  bool ownConsole = false;
};

// The classic form: `commandText` is the arguments joined with one blank each.
int run(std::string_view commandText, const Platform& platform);

// Either form: `arguments` are the program's as given, its name left out, in UTF-8 (on
// Windows from the wide command line); `commandText` is what the classic form reads.
int runProgram(const std::vector<std::string>& arguments, std::string_view commandText,
               const Platform& platform);

}  // namespace wadroll

#include "platform/platform.h"

#include <cstdlib>

#include "windows/clock.h"
#include "windows/collection_files.h"
#include "windows/display.h"
#include "windows/file_system.h"
#include "windows/keyboard.h"
#include "windows/read_ahead.h"
#include "windows/standard_error.h"
#include "windows/standard_output.h"
#include "windows/wide_text.h"

namespace wadroll {

// Windows hands out handles, not the lowest free number, so the files the tool opens can never
// take the place of a standard stream, and there is nothing to reserve. The console's code page
// is the display's business: it shows code page 437 for as long as the display lives. The C
// library's locale stays "C": libarchive spells the names it quotes in its messages by it, and
// reading/archives/archive_file reads them so.
RealPlatform setUpPlatform() {
  installStopHandlers();
  // Registered before the keyboard gives back the console's input mode at exit, so that it runs
  // after that.
  const bool ownConsole = aloneInItsConsole();
  if (ownConsole) {
    std::atexit(holdTheConsoleForAKey);
  }
  RealPlatform platform;
  platform.ownConsole = ownConsole;
  platform.files = std::make_unique<RealFileSystem>();
  platform.output = std::make_unique<RealStandardOutput>();
  platform.keyboard = std::make_unique<RealKeyboard>();
  platform.clock = std::make_unique<RealClock>();
  platform.errors = std::make_unique<RealStandardError>();
  platform.display = std::make_unique<ConsoleDisplay>(*platform.output, *platform.keyboard);
  platform.readAhead = makeReadAhead();
  platform.collection = std::make_unique<RealCollectionFiles>();
  return platform;
}

// `argv` is the C runtime's spelling of the command line in the ANSI code page, which turns
// every letter outside it into a question mark; the wide command line is what was typed.
std::vector<std::string> programArguments(int argc, char** argv) {
  static_cast<void>(argc);
  static_cast<void>(argv);
  return argumentsOfCommandLine(GetCommandLineW());
}

}  // namespace wadroll

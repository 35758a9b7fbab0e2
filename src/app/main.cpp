// The program entry: builds the real platform, runs the tool once and returns its exit status.
// WADROLL_READ_AHEAD=0 in the environment turns the read-ahead off, for the benchmark.
#include <cstdlib>
#include <string_view>

#include "app/command_line.h"
#include "app/run.h"
#include "textio/real_clock.h"
#include "textio/real_file_system.h"
#include "textio/real_keyboard.h"
#include "textio/real_read_ahead.h"
#include "textio/real_standard_error.h"
#include "textio/real_standard_output.h"
#include "textio/stop_signals.h"

int main(int argc, char** argv) {
  wadroll::reserveStandardDescriptors();
  wadroll::installStopHandlers();
  wadroll::RealFileSystem files;
  wadroll::RealStandardOutput output;
  wadroll::RealKeyboard keyboard;
  wadroll::RealClock clock;
  wadroll::RealStandardError errors;
  wadroll::RealReadAhead readAhead;
  const char* const readAheadWanted = std::getenv("WADROLL_READ_AHEAD");
  const bool readingAhead = readAheadWanted == nullptr || std::string_view(readAheadWanted) != "0";
  return wadroll::run(wadroll::commandText(argc, argv), {files, output, keyboard, clock, errors,
                                                         readingAhead ? &readAhead : nullptr});
}

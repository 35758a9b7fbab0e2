#include "platform/platform.h"

#include <clocale>
#include <cstdlib>
#include <string_view>

#include "posix/clock.h"
#include "posix/collection_files.h"
#include "posix/display.h"
#include "posix/file_system.h"
#include "posix/keyboard.h"
#include "posix/read_ahead.h"
#include "posix/standard_error.h"
#include "posix/standard_output.h"

namespace wadroll {

RealPlatform setUpPlatform() {
  // libarchive hands a member's name on through the C library's character type, and with the
  // default "C" one it cannot convert a name beyond ASCII at all. Everything inside is UTF-8.
  std::setlocale(LC_CTYPE, "C.UTF-8");
  reserveStandardDescriptors();
  installStopHandlers();
  RealPlatform platform;
  platform.files = std::make_unique<RealFileSystem>();
  platform.output = std::make_unique<RealStandardOutput>();
  platform.keyboard = std::make_unique<RealKeyboard>();
  platform.clock = std::make_unique<RealClock>();
  platform.errors = std::make_unique<RealStandardError>();
  platform.display = std::make_unique<TerminalDisplay>(*platform.output, *platform.keyboard);
  const char* const readAheadWanted = std::getenv("WADROLL_READ_AHEAD");
  if (readAheadWanted == nullptr || std::string_view(readAheadWanted) != "0") {
    platform.readAhead = std::make_unique<RealReadAhead>();
  }
  platform.collection = std::make_unique<RealCollectionFiles>();
  return platform;
}

std::vector<std::string> programArguments(int argc, char** argv) {
  if (argc <= 1) {
    return {};
  }
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace wadroll

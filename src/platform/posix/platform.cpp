#include "platform/platform.h"

#include <clocale>
#include <cstdlib>
#include <string_view>

#include "platform/posix/clock.h"
#include "platform/posix/collection_files.h"
#include "platform/posix/display.h"
#include "platform/posix/file_system.h"
#include "platform/posix/keyboard.h"
#include "platform/posix/read_ahead.h"
#include "platform/posix/standard_error.h"
#include "platform/posix/standard_output.h"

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

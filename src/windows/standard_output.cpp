#include "windows/standard_output.h"

#include "textio/stop_signals.h"
#include "windows/file_system.h"
#include "windows/stop_signals.h"

namespace wadroll {

RealStandardOutput::RealStandardOutput() : terminal_(isConsole(GetStdHandle(STD_OUTPUT_HANDLE))) {}

void RealStandardOutput::write(std::string_view bytes) {
  writeWhole(GetStdHandle(STD_OUTPUT_HANDLE), bytes);
}

void writeWhole(HANDLE handle, std::string_view bytes) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    return;  // started without the stream: what it would show goes nowhere
  }
  while (!bytes.empty()) {
    const DWORD size = bytes.size() > 0x10000 ? 0x10000 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), size, &written, nullptr) || written == 0) {
      if (GetLastError() == ERROR_NO_DATA || GetLastError() == ERROR_BROKEN_PIPE) {
        // Nobody reads the pipe any more: a stop, as a closed pipe asks for on POSIX.
        noteBrokenPipe();
      }
      return;
    }
    bytes.remove_prefix(written);
    if (pendingStopSignal() != 0) {
      return;
    }
  }
}

}  // namespace wadroll

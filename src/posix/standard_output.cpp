/*
 * Sends output to descriptor 1 through a loop usable with any descriptor, and turns a closed pipe
 * into a stop request.
 */
#include "posix/standard_output.h"

#include <errno.h>
#include <unistd.h>

#include "posix/stop_signals.h"
#include "platform/stop_signals.h"

namespace wadroll {

RealStandardOutput::RealStandardOutput() : terminal_(isatty(STDOUT_FILENO) == 1) {}

void RealStandardOutput::write(std::string_view bytes) {
  writeWhole(STDOUT_FILENO, bytes);
}

void writeWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      // If 4 of 10 bytes were taken, the next round offers the other 6.
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR && pendingStopSignal() == 0) {
      continue;
    } else {
      if (written < 0 && errno == EPIPE) {
        noteBrokenPipe();
      }
      // A write of 0 bytes also ends here, as retrying could loop for ever.
      return;
    }
  }
}

}  // namespace wadroll

/*
 * Passes bytes to descriptor 2 through writeWhole; whether it is a terminal is asked once, at
 * construction.
 */
#include "posix/standard_error.h"

#include <unistd.h>

#include "posix/standard_output.h"

namespace wadroll {

RealStandardError::RealStandardError() : terminal_(isatty(STDERR_FILENO) == 1) {}

void RealStandardError::write(std::string_view bytes) {
  writeWhole(STDERR_FILENO, bytes);
}

}  // namespace wadroll

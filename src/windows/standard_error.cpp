/*
 * Looks up the standard error handle at each write, but settles whether it is a console at
 * construction.
 */
#include "windows/standard_error.h"

#include "windows/file_system.h"
#include "windows/standard_output.h"

namespace wadroll {

RealStandardError::RealStandardError() : terminal_(isConsole(GetStdHandle(STD_ERROR_HANDLE))) {}

void RealStandardError::write(std::string_view bytes) {
  writeWhole(GetStdHandle(STD_ERROR_HANDLE), bytes);
}

}  // namespace wadroll

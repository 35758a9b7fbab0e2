/*
 * Passes each write to a StandardText on the standard error handle, as UTF-8 or OEM bytes.
 */
#include "windows/standard_error.h"

namespace wadroll {

RealStandardError::RealStandardError() : text_(STD_ERROR_HANDLE) {}

void RealStandardError::write(std::string_view bytes) {
  text_.writeUtf8(bytes);
}

void RealStandardError::writeInNamesCodePage(std::string_view bytes) {
  text_.writeInCodePage(bytes, CP_OEMCP);
}

}  // namespace wadroll

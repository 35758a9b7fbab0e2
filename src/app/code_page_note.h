// The /LINT report's note on a description file's bytes above 127: the character set that the
// /UTF8 listing would read the file's listed text in, with the classic and with the /TIDY reading.
#pragma once

#include <string>
#include <string_view>

#include "classic/listing/lint.h"

namespace wadroll {

// For example "/UTF8 reads the listed text as code page 437, with /TIDY as Windows-1252". A
// reading whose fields hold none of the bytes lists none of them.
std::string codePageNote(std::string_view bytes, const FileReadings& readings);

}  // namespace wadroll

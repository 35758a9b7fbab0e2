// The modern form's reading of one description file from its bytes in memory: every field of
// the template by the loose reading of its labels, each value with its lines, decoded from the
// file's own character set into UTF-8.
#pragma once

#include <string_view>

#include "reading/addon/addon.h"

namespace wadroll {

// The fields, the character set and the labels found of a file's data; the path and the size
// are the caller's to fill. A UTF-8 byte-order mark is skipped and the data ends at the first
// Ctrl-Z, as DOS files end. Every field is valid UTF-8 without a zero byte; the lines of a value
// are parted by LF. Any data reads: a file without the template gives empty fields.
AddOn readAddOn(std::string_view bytes);

// Whether the file reads as a description file rather than a readme beside it: two or more of
// the template's labels, since a readme may well hold one line such as "Author: ..." or
// "Description: ..." but rarely two of the template's labels at the start of their lines.
bool readsAsTemplate(const AddOn& addOn);

}  // namespace wadroll

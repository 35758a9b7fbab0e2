// extractTidyEntry: reads a description file the way people fill in the template today, for
// /TIDY: tabs expanded, labels looked up in a table of the wordings in use, values taken from
// after the colon, and a description that ends where its paragraph ends.
#pragma once

#include <string_view>

#include "classic/listing/wad_entry.h"
#include "text/file_table.h"

namespace wadroll {

// Fills `entry` afresh from the file that `entryPath` names, read on kDescriptionChannel. Only
// a file that cannot be opened or read fails, with the file layer's RunError; a file without
// the template, an empty one included, gives the defaults.
void extractTidyEntry(FileTable& files, std::string_view entryPath, WadEntry& entry);

}  // namespace wadroll

// extractEntry: reads the description file of one add-on into a WadEntry. The ten keys are
// matched in a single pass over one opening of the file, and the pass stops as soon as every key
// is settled and the description block is read; the record, the failure and the read that raises
// it are those of searching the file from its first line once for each key.
#pragma once

#include <string_view>

#include "classic/listing/wad_entry.h"
#include "text/file_table.h"

namespace wadroll {

// The channel a description file is read on. The file stays open after its extraction and is
// closed by the next one, or with all the other files at the end of the run.
inline constexpr int kDescriptionChannel = 2;

// Raises the RunError of the file layer when the file cannot be opened, holds no line, or its
// description block runs into the end of the file.
WadEntry extractEntry(FileTable& files, std::string_view entryPath);

// The same into `entry`, which starts afresh but keeps the memory its strings hold, so that a
// run of many entries does not allocate for each one.
void extractEntry(FileTable& files, std::string_view entryPath, WadEntry& entry);

}  // namespace wadroll

// runLint: the /LINT run. Instead of a listing it writes a report of what the classic reading of
// each description file gets wrong, one line per problem in the form compilers use, so that an
// editor or a CI log jumps to the line.
#pragma once

#include <string_view>

#include "listing/lint.h"
#include "textio/file_system.h"
#include "textio/file_table.h"

namespace wadroll {

// Opens the list file on channel 1 and then the report on channel 3, as a listing run does, and
// for every list line reads the description file it names both ways (on channel 2) and once
// more as bytes through `fileSystem`. A description file that cannot be read is one report
// line, and the run goes on; the list's and the report's failures raise the file layer's
// RunError. The report ends with a line of counts. Its lines end with LF alone: it is read by
// editors and tools of this platform, not by the programs the classic listing was made for.
// `describeHighBytes` gives the note on a file's bytes above 127. True when every file is clean.
bool runLint(FileTable& files, FileSystem& fileSystem, std::string_view listFileName,
             std::string_view reportFileName, HighBytesNote describeHighBytes = highBytesNote);

}  // namespace wadroll

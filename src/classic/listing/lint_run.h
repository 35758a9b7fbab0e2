// runLint: the /LINT run. Instead of a listing it writes a report of what the classic reading of
// each description file gets wrong, one line per problem in the form compilers use, so that an
// editor or a CI log jumps to the line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "classic/listing/lint.h"
#include "platform/file_system.h"
#include "text/file_table.h"

namespace wadroll {

// The findings for the description file that `path` names, read both ways on channel 2 and once
// more as bytes through `fileSystem`; or none, with `unreadable` saying why the file cannot be
// looked at (it cannot be opened or read, or is no disk file). A line too long for the line
// reader is one of the file's findings, not a reason to leave it out.
std::vector<LintFinding> lintFile(FileTable& files, FileSystem& fileSystem, std::string_view path,
                                  HighBytesNote describeHighBytes, std::string& unreadable);

// Opens the list file on channel 1 and then the report on channel 3, as a listing run does, and
// for every list line looks at the description file it names (lintFile). A description file
// that cannot be read, or is too large for the memory the run may take, is one report line, and
// the run goes on; the list's and the report's failures raise the file layer's RunError. A list
// that is a pipe or a character device may give at most 1 MiB: reading more raises "Device I/O
// error", so that a list that never ends cannot make a report that never ends. The report ends
// with a line of counts. Its lines end with LF alone: it is read by editors and tools of this
// platform, not by the programs the classic listing was made for.
// `describeHighBytes` gives the note on a file's bytes above 127. True when every file is clean.
bool runLint(FileTable& files, FileSystem& fileSystem, std::string_view listFileName,
             std::string_view reportFileName, HighBytesNote describeHighBytes = highBytesNote);

}  // namespace wadroll

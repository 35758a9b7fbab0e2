// The note a failure end writes to standard error after the failure's message, in the usual
// form of a Unix tool, so that a failure in a long listing tells which file it concerns:
//
//   wadroll: MINES.TXT (list line 2): File not found     a description file, by its list line
//   wadroll: LIST.LST: Input past end of file            the list or the output file
//   wadroll: Illegal function call                       no file: a cursor position, say
//
// A file is named as the list line or the command line gave it, in the bytes of the names' code
// page; a name with control bytes shows each as "?", and an empty name as ''. (The modern form's
// names are UTF-8 and shown by modern/writers/shown_text's shownName.) A line too long to write, or no memory to put it
// together, is the fault of the entry whose text it is, not of the output file: such a failure
// names the entry being listed.
#pragma once

#include <string>

#include "text/file_table.h"
#include "platform/run_error.h"

namespace wadroll {

// The note with its line end, "\n".
std::string failureNote(const RunError& failure, const FileTable& files);

}  // namespace wadroll

// extractTidyEntry: reads a description file the way people fill in the template today, for
// /TIDY: tabs expanded, labels looked up in a table of the wordings in use, values taken from
// after the colon, and a description that ends where its paragraph ends.
#pragma once

#include <string_view>

#include "listing/wad_entry.h"
#include "textio/file_table.h"

namespace wadroll {

// Fills `entry` afresh from the file that `entryPath` names, read on kDescriptionChannel. Only
// a file that cannot be opened or read fails, with the file layer's RunError; a file without
// the template, an empty one included, gives the defaults.
void extractTidyEntry(FileTable& files, std::string_view entryPath, WadEntry& entry);

// The answer rules, open to tests. A play mode is on for a value that begins with y or Y or
// with "Designed for", the template's strongest yes; "Yes/No", the empty template's
// placeholder, is no answer.
bool isYesAnswer(std::string_view value);
// New content is there for a yes answer, or for a value that says what is new ("new SFX for
// the bosses", "Some"): anything but an empty value, a no word (No, None, Nope, Not, Nothing,
// N/A) or a mark without letters or digits ("-", a ditto mark).
bool namesNewContent(std::string_view value);

}  // namespace wadroll

// runListing: the tool's main job. It reads the list file line by line, extracts the entry that
// each line names and writes the listing of all of them through the chosen ListingWriter.
#pragma once

#include <string_view>

#include "classic/listing/extract_entry.h"
#include "classic/listing/listing_aids.h"
#include "classic/listing/listing_writer.h"
#include "text/file_table.h"

namespace wadroll {

inline constexpr int kListChannel = 1;
inline constexpr int kOutputChannel = 3;

// Reads the description file a list line names into an entry: extractEntry, or another reading
// of the template.
using EntryReader = void (*)(FileTable& files, std::string_view entryPath, WadEntry& entry);

// Opens the list file on channel 1 and then the output file on channel 3 (so a list file that
// cannot be opened leaves the output file untouched), writes the heading, one entry for every
// list line and the closing, and closes channels 1 to 3. Every line is an entry: the list's end
// is tested only after an entry, so an empty list file fails on its first read. A failure raises
// the file layer's RunError and leaves the files open for the end of the run to close; a stop
// signal is noticed before each entry. The file table learns the number of each entry's list line,
// so that a failure's note can name it. The aids run while the entries are listed and are ended
// at every end of the listing.
void runListing(FileTable& files, std::string_view listFileName, std::string_view outputFileName,
                ListingWriter& listing, EntryReader readEntry = extractEntry,
                const ListingAids& aids = {});

}  // namespace wadroll

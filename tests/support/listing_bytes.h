// A helper for the listing tests: the bytes a listing writer writes for a list of entries,
// through a TextWriter on an in-memory file.
#pragma once

#include <string>
#include <vector>

#include "classic/listing/listing_writer.h"
#include "classic/listing/wad_entry.h"

namespace wadroll::testing {

struct ListedEntry {
  WadEntry entry;
  std::string path;  // the list line that named the entry
};

// The heading, every entry in order and the closing, as `listing` writes them.
std::string listingBytes(ListingWriter& listing, const std::vector<ListedEntry>& entries);

}  // namespace wadroll::testing

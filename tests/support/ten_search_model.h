// The extraction of a description file done the slow, literal way: for each of the ten keys in
// turn, the file is closed, opened again on channel 2 and searched from its first line. It is
// the model that the one-pass extractEntry is compared with by the tests, the benchmark and the
// fuzz targets.
#pragma once

#include <string_view>

#include "classic/listing/wad_entry.h"
#include "text/file_table.h"

namespace wadroll::testing {

WadEntry extractEntryByTenSearches(FileTable& files, std::string_view entryPath);

}  // namespace wadroll::testing

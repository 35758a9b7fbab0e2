// The page cache, one file at a time, for tests and the benchmark of a first run over a
// collection: taking a file's pages out of memory and telling how many of them are in it.
// Nothing machine-wide is touched.
#pragma once

#include <string>

namespace wadroll::testing {

// Writes the file's data back, drops its pages (posix_fadvise DONTNEED) and returns how many
// of them mincore still finds in memory after up to three tries; -1 when it cannot be opened.
long evictFromPageCache(const std::string& path);

// How many of the file's pages are in memory; -1 when it cannot be opened or mapped.
long pagesInMemory(const std::string& path);

}  // namespace wadroll::testing

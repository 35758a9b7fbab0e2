// The read-ahead on Windows: there is none. The system's cache manager already reads a file
// opened for sequential reading ahead of the reader, and nothing like posix_fadvise lets one
// process warm the cache for files it has not opened without opening and reading them, which
// would take sharing slots and locks away from the listing itself. The listing runs without one.
#pragma once

#include <memory>

#include "platform/read_ahead.h"

namespace wadroll {

// Null: the platform has no read-ahead.
std::unique_ptr<ReadAhead> makeReadAhead();

}  // namespace wadroll

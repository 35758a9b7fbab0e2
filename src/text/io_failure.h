// The error number a failed open, read or write of a file raises: chosen here, in one place, for
// every file of the run, from the platform's IoFault.
#pragma once

#include "platform/file_system.h"
#include "platform/run_error.h"

namespace wadroll {

enum class Direction { Reading, Writing };

// An open for `direction` that failed with `fault`.
ErrorNumber openFailure(IoFault fault, Direction direction);

// A read or a write (the close's report included) that failed with `fault`, on a device or on a
// disk file.
ErrorNumber transferFailure(IoFault fault, Direction direction, bool device);

}  // namespace wadroll

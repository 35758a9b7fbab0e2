// What the Windows stop handlers give the rest of the back end: an event that is set once a stop
// has been asked for, for every wait to include, and the note of a write to a pipe that nobody
// reads any more, which asks for a stop as a broken pipe does on POSIX.
#pragma once

#include <windows.h>

namespace wadroll {

// The stop signal number that a write to a closed pipe records, as on POSIX.
inline constexpr int kBrokenPipeSignal = 13;

// A manual-reset event, set when a stop is asked for; never closed.
HANDLE stopEvent();

// Records a broken pipe as the stop request, unless another one came first.
void noteBrokenPipe();

}  // namespace wadroll

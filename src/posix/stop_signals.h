// What the POSIX stop handlers give the rest of the back end: a wait that a stop signal always
// ends, even one that came just before the wait began, and the note of a write to a pipe that
// nobody reads any more, which asks for a stop as SIGPIPE does.
#pragma once

#include <poll.h>

namespace wadroll {

// poll(2) on one descriptor without a time limit, ended by a stop signal that is pending or
// comes during the wait: then -1 with errno EINTR. The stop signals are blocked from the test
// for a pending stop to the start of the wait, so none can slip in between and leave the wait
// to go on for ever.
int pollUnlessStopped(pollfd& wanted);

// Records a broken pipe as the stop request, unless another one came first. The write that
// found the pipe closed calls it too, so that the run stops even where SIGPIPE is blocked.
void noteBrokenPipe();

}  // namespace wadroll

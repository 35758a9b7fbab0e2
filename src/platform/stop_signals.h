// Stop requests: the user's interrupt, a termination or a hang-up ask the run to stop. The
// platform's handler only records the request (installStopHandlers, platform/platform.h); the
// run notices it at safe points (between entries, in every wait, when a blocking call is
// interrupted), ends as at a failure, with every accepted line written out and the terminal
// given back, with the status 128 + the signal number; on POSIX the program then dies by that
// signal (endByStopSignal, platform/platform.h). A second request while the first is being
// handled ends the process at once, after giving back the terminal, by the first signal. A write to a closed
// pipe fails as an error of that write and asks for a stop as well, so that a screen that
// writes to standard output for ever ends once nobody reads it; it never ends the process at
// once.
#pragma once

namespace wadroll {

// The signal that asked the run to stop, or 0.
int pendingStopSignal();

// Throws StopRequested when a stop signal has arrived.
void throwIfStopRequested();

// Async-signal-safe: records `signal` as the one that asked the run to stop.
void recordStopSignal(int signal);

// An async-signal-safe function that gives the terminal back; the second signal calls it
// before ending the process.
void setEmergencyTerminalRestore(void (*restore)());

// An async-signal-safe function that shows the terminal's own screen again when the display
// drew on a screen of its own; the second signal calls it before the terminal restore.
void setEmergencyScreenRestore(void (*restore)());

// Async-signal-safe: calls the functions set by setEmergencyScreenRestore and
// setEmergencyTerminalRestore, those that are set.
void restoreTerminalInEmergency();

// For tests: forget a recorded signal.
void clearPendingStopSignal();

}  // namespace wadroll

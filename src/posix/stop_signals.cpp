// The POSIX handlers behind textio/stop_signals.h: SIGINT, SIGTERM and SIGHUP ask for a stop,
// SIGPIPE makes a write to a closed pipe ask for a stop instead of killing the process.
#include "textio/stop_signals.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include "posix/stop_signals.h"
#include "textio/platform.h"

namespace wadroll {
namespace {

// A broken pipe that asked for a stop first does not make a signal from the user the second.
extern "C" void onStopSignal(int signal) {
  const int pending = pendingStopSignal();
  if (pending != 0 && pending != SIGPIPE) {
    restoreTerminalInEmergency();
    _exit(128 + pending);
  }
  recordStopSignal(signal);
}

// Every write to a closed pipe raises SIGPIPE again, the failure end's own message included, so
// this one only asks for a stop and never ends the process at once.
extern "C" void onBrokenPipe(int) {
  noteBrokenPipe();
}

// Without SA_RESTART, so that blocking calls return EINTR.
void handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(signal, &action, nullptr);
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

void noteBrokenPipe() {
  if (pendingStopSignal() == 0) {
    recordStopSignal(SIGPIPE);
  }
}

int pollUnlessStopped(pollfd& wanted) {
  sigset_t stops;
  sigemptyset(&stops);
  for (const int signal : kStopSignals) {
    sigaddset(&stops, signal);
  }
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &stops, &before);
  int found = -1;
  int error = EINTR;
  if (pendingStopSignal() == 0) {
    // The mask from before is back for the wait alone, so a stop signal held back since the
    // test above is delivered at once and ends it.
    found = ::ppoll(&wanted, 1, nullptr, &before);
    error = errno;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = error;
  return found;
}

void installStopHandlers() {
  for (const int signal : kStopSignals) {
    handle(signal, onStopSignal);
  }
  handle(SIGPIPE, onBrokenPipe);
}

}  // namespace wadroll

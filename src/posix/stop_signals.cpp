// The POSIX handlers behind textio/stop_signals.h: SIGINT, SIGTERM and SIGHUP ask for a stop,
// SIGPIPE makes a write to a closed pipe fail as an error instead of killing the process.
#include "textio/stop_signals.h"

#include <signal.h>
#include <unistd.h>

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
extern "C" void onBrokenPipe(int signal) {
  if (pendingStopSignal() == 0) {
    recordStopSignal(signal);
  }
}

// Without SA_RESTART, so that blocking calls return EINTR.
void handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(signal, &action, nullptr);
}

}  // namespace

void installStopHandlers() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    handle(signal, onStopSignal);
  }
  handle(SIGPIPE, onBrokenPipe);
}

}  // namespace wadroll

// The POSIX handlers behind platform/stop_signals.h: SIGINT, SIGTERM and SIGHUP ask for a stop,
// SIGPIPE makes a write to a closed pipe ask for a stop instead of killing the process. A run
// that a stop signal ended dies by that signal once it has ended (endByStopSignal).
#include "platform/stop_signals.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "posix/stop_signals.h"
#include "platform/platform.h"

namespace wadroll {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Async-signal-safe: ends the process by `signal` with the system's default action, so that
// whoever started it sees it killed by that signal (a shell stops its loop at an interrupt). The
// signal may be blocked, in its own handler say; should it still not end the process, the exit
// status tells it as a stop's.
[[noreturn]] void dieBy(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal);
}

// A broken pipe that asked for a stop first does not make a signal from the user the second.
extern "C" void onStopSignal(int signal) {
  const int pending = pendingStopSignal();
  if (pending != 0 && pending != SIGPIPE) {
    restoreTerminalInEmergency();
    dieBy(pending);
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

void endByStopSignal(int status) {
  const int signal = pendingStopSignal();
  if (signal == 0 || status != 128 + signal) {
    return;
  }
  for (const int stop : kStopSignals) {
    if (stop == signal) {
      // What the exit handlers would do that the run's own end has not done already: the
      // process ends without them.
      std::fflush(nullptr);
      restoreTerminalInEmergency();
      dieBy(signal);
    }
  }
}

void installStopHandlers() {
  for (const int signal : kStopSignals) {
    handle(signal, onStopSignal);
  }
  handle(SIGPIPE, onBrokenPipe);
}

}  // namespace wadroll

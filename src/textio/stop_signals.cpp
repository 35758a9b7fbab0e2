#include "textio/stop_signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

#include "textio/run_error.h"

namespace wadroll {
namespace {

volatile sig_atomic_t pendingSignal = 0;
std::atomic<void (*)()> emergencyRestore{nullptr};

// A broken pipe that asked for a stop first does not make a signal from the user the second.
extern "C" void onStopSignal(int signal) {
  if (pendingSignal != 0 && pendingSignal != SIGPIPE) {
    if (auto restore = emergencyRestore.load()) {
      restore();
    }
    _exit(128 + pendingSignal);
  }
  pendingSignal = signal;
}

// Every write to a closed pipe raises SIGPIPE again, the failure end's own message included, so
// this one only asks for a stop and never ends the process at once.
extern "C" void onBrokenPipe(int signal) {
  if (pendingSignal == 0) {
    pendingSignal = signal;
  }
}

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

int pendingStopSignal() {
  return pendingSignal;
}

void throwIfStopRequested() {
  if (pendingSignal != 0) {
    throw StopRequested{pendingSignal};
  }
}

void setEmergencyTerminalRestore(void (*restore)()) {
  emergencyRestore.store(restore);
}

void clearPendingStopSignal() {
  pendingSignal = 0;
}

}  // namespace wadroll

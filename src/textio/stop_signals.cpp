#include "textio/stop_signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

#include "textio/run_error.h"

namespace wadroll {
namespace {

volatile sig_atomic_t pendingSignal = 0;
std::atomic<void (*)()> emergencyRestore{nullptr};

extern "C" void onStopSignal(int signal) {
  if (pendingSignal != 0) {
    if (auto restore = emergencyRestore.load()) {
      restore();
    }
    _exit(128 + pendingSignal);
  }
  pendingSignal = signal;
}

}  // namespace

void installStopHandlers() {
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    sigaction(signal, &action, nullptr);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

int pendingStopSignal() { return pendingSignal; }

void throwIfStopRequested() {
  if (pendingSignal != 0) {
    throw StopRequested{pendingSignal};
  }
}

void setEmergencyTerminalRestore(void (*restore)()) { emergencyRestore.store(restore); }

void clearPendingStopSignal() { pendingSignal = 0; }

}  // namespace wadroll

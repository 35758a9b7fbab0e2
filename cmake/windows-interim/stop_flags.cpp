// Interim, for the cross build only, until src/windows/ holds the Windows back end: the stop
// flags of textio/stop_signals.h without the POSIX handlers, so that the portable libraries and
// their unit tests link for Windows. Ctrl-C and Ctrl-Break arrive through the C runtime's own
// signal(), which is all the unit tests raise.
#include <atomic>
#include <csignal>
#include <cstdlib>

#include "textio/run_error.h"
#include "textio/stop_signals.h"

namespace wadroll {
namespace {

volatile std::sig_atomic_t pendingSignal = 0;
std::atomic<void (*)()> emergencyRestore{nullptr};

extern "C" void onStopSignal(int signal) {
  if (pendingSignal != 0) {
    if (auto restore = emergencyRestore.load()) {
      restore();
    }
    std::_Exit(128 + pendingSignal);
  }
  pendingSignal = signal;
  // The C runtime resets a handler to the default once it has run.
  std::signal(signal, onStopSignal);
}

}  // namespace

void installStopHandlers() {
  for (int signal : {SIGINT, SIGTERM, SIGBREAK}) {
    std::signal(signal, onStopSignal);
  }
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

/*
 * Holds the stop request and the two restore functions that a signal handler shares with the run,
 * which polls the request or has it thrown as StopRequested.
 */
#include "platform/stop_signals.h"

#include <atomic>

#include "platform/run_error.h"

namespace wadroll {
namespace {

// All are touched from signal handlers, which may only use lock-free atomics.
std::atomic<int> pendingSignal{0};
std::atomic<void (*)()> emergencyScreenRestore{nullptr};
std::atomic<void (*)()> emergencyRestore{nullptr};
// An atomic built on a lock could deadlock in a handler that interrupted the lock's holder.
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<void (*)()>::is_always_lock_free);

}  // namespace

void recordStopSignal(int signal) {
  pendingSignal.store(signal);
}

void restoreTerminalInEmergency() {
  // Loaded once, so the pointer tested is the pointer called.
  if (auto restore = emergencyScreenRestore.load()) {
    restore();
  }
  if (auto restore = emergencyRestore.load()) {
    restore();
  }
}

int pendingStopSignal() {
  return pendingSignal.load();
}

void throwIfStopRequested() {
  if (const int signal = pendingSignal.load(); signal != 0) {
    throw StopRequested{signal};
  }
}

void setEmergencyTerminalRestore(void (*restore)()) {
  emergencyRestore.store(restore);
}

void setEmergencyScreenRestore(void (*restore)()) {
  emergencyScreenRestore.store(restore);
}

void clearPendingStopSignal() {
  pendingSignal.store(0);
}

}  // namespace wadroll

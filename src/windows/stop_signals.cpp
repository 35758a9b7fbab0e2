// The Windows handlers behind textio/stop_signals.h. Ctrl-C and Ctrl-Break in the console, and
// the console window closing, ask for a stop; so do the C runtime's SIGINT and SIGTERM, which
// raise() delivers. The exit statuses stay those of the POSIX build: 130 for Ctrl-C, 143 for a
// termination, 129 for the window closing, as for a hang-up.
#include <windows.h>

#include <csignal>

#include "textio/platform.h"
#include "textio/stop_signals.h"

namespace wadroll {
namespace {

// The POSIX numbers, so that a stop ends with the same status on both systems.
constexpr int kInterrupt = 2;
constexpr int kHangUp = 1;
constexpr int kTermination = 15;

void askToStop(int signal) {
  if (pendingStopSignal() != 0) {
    restoreTerminalInEmergency();
    ExitProcess(static_cast<UINT>(128 + pendingStopSignal()));
  }
  recordStopSignal(signal);
}

// The C runtime puts a signal back to its default once its handler has run; this one stays.
extern "C" void onRuntimeSignal(int signal) {
  std::signal(signal, onRuntimeSignal);
  askToStop(signal == SIGINT ? kInterrupt : kTermination);
}

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI onConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      askToStop(kInterrupt);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      askToStop(kHangUp);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void installStopHandlers() {
  std::signal(SIGINT, onRuntimeSignal);
  std::signal(SIGTERM, onRuntimeSignal);
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

}  // namespace wadroll

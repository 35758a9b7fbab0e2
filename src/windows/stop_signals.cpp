// The Windows handlers behind platform/stop_signals.h. Ctrl-C and Ctrl-Break in the console, and
// the console window closing, ask for a stop; so do the C runtime's SIGINT and SIGTERM, which
// raise() delivers. The exit statuses stay those of the POSIX build: 130 for Ctrl-C, 143 for a
// termination, 129 for the window closing, as for a hang-up. A stop also sets the stop event,
// which every wait includes, and cancels a read that the program's main thread is blocked in.
#include "windows/stop_signals.h"

#include <csignal>

#include "platform/platform.h"
#include "platform/stop_signals.h"

namespace wadroll {
namespace {

// The POSIX numbers, so that a stop ends with the same status on both systems.
constexpr int kInterrupt = 2;
constexpr int kHangUp = 1;
constexpr int kTermination = 15;

// The thread that runs the listing, whose blocking reads a stop cancels; made by
// installStopHandlers, on that thread.
HANDLE mainThread = nullptr;

// A broken pipe that asked for a stop first does not make a request from the user the second.
void askToStop(int signal) {
  const int pending = pendingStopSignal();
  if (pending != 0 && pending != kBrokenPipeSignal) {
    restoreTerminalInEmergency();
    ExitProcess(static_cast<UINT>(128 + pending));
  }
  recordStopSignal(signal);
  SetEvent(stopEvent());
  if (mainThread != nullptr && GetCurrentThreadId() != GetThreadId(mainThread)) {
    CancelSynchronousIo(mainThread);
  }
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
      // The system ends the process as soon as this returns; waiting here for the run to end
      // lets it write out what it accepted, within the seconds the system grants.
      if (mainThread != nullptr) {
        WaitForSingleObject(mainThread, INFINITE);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

HANDLE stopEvent() {
  static const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return event;
}

void noteBrokenPipe() {
  if (pendingStopSignal() == 0) {
    recordStopSignal(kBrokenPipeSignal);
    SetEvent(stopEvent());
  }
}

// Windows has no signals that end a process as a parent can see: the exit code is all that
// tells a stop, 130 for Ctrl-C as a POSIX shell would report an interrupted program.
void endByStopSignal(int) {}

void installStopHandlers() {
  stopEvent();
  if (mainThread == nullptr) {
    const HANDLE process = GetCurrentProcess();
    DuplicateHandle(process, GetCurrentThread(), process, &mainThread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
  }
  std::signal(SIGINT, onRuntimeSignal);
  std::signal(SIGTERM, onRuntimeSignal);
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

}  // namespace wadroll

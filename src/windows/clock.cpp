/*
 * Reads the system's local time and waits on the stop event, so that a stop ends a pause early.
 */
#include "windows/clock.h"

#include <windows.h>

#include "platform/stop_signals.h"
#include "windows/stop_signals.h"

namespace wadroll {

TimeOfDay RealClock::timeOfDay() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wHour, now.wMinute, now.wSecond, now.wMilliseconds / 10};
}

void RealClock::pause(std::chrono::milliseconds duration) {
  const auto milliseconds = duration.count();
  if (milliseconds <= 0) {
    return;
  }
  if (pendingStopSignal() == 0) {
    ResetEvent(stopEvent());  // a stop that a test has forgotten
  }
  // A pause of INFINITE milliseconds or more becomes INFINITE - 1, since INFINITE itself would
  // never time out.
  WaitForSingleObject(stopEvent(),
                      milliseconds >= INFINITE ? INFINITE - 1 : static_cast<DWORD>(milliseconds));
}

}  // namespace wadroll

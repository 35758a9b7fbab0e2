/*
 * Reads the local wall-clock time and sleeps for a given duration, resuming after signals other
 * than a stop signal.
 */
#include "posix/clock.h"

#include <errno.h>
#include <time.h>

#include "platform/stop_signals.h"

namespace wadroll {

TimeOfDay RealClock::timeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 10'000'000)};
}

void RealClock::pause(std::chrono::milliseconds duration) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
  timespec left{seconds.count(), static_cast<long>((duration - seconds).count() * 1'000'000)};
  // nanosleep puts the unslept time in `left`, so each retry sleeps only the rest.
  while (nanosleep(&left, &left) != 0 && errno == EINTR && pendingStopSignal() == 0) {
  }
}

}  // namespace wadroll

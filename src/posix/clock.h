// RealClock: the system's local time of day, to the hundredth of a second, and pauses that a
// stop signal cuts short.
#pragma once

#include "platform/clock.h"

namespace wadroll {

class RealClock : public Clock {
 public:
  TimeOfDay timeOfDay() override;
  void pause(std::chrono::milliseconds duration) override;
};

}  // namespace wadroll

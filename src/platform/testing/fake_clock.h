// FakeClock: a clock for tests that always shows the time it is set to and only counts the
// pauses asked of it.
#pragma once

#include "platform/clock.h"

namespace wadroll {

class FakeClock : public Clock {
 public:
  explicit FakeClock(TimeOfDay time = {}) : now(time) {}

  TimeOfDay now;
  std::chrono::milliseconds paused{0};

  TimeOfDay timeOfDay() override { return now; }
  void pause(std::chrono::milliseconds duration) override { paused += duration; }
};

}  // namespace wadroll

// Clock: the local time of day, and short pauses. RealClock asks the system; tests use a fake.
#pragma once

#include <chrono>

namespace wadroll {

struct TimeOfDay {
  int hours = 0;       // 0 to 23
  int minutes = 0;     // 0 to 59
  int seconds = 0;     // 0 to 59
  int hundredths = 0;  // 0 to 99
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay timeOfDay() = 0;
  virtual void pause(std::chrono::milliseconds duration) = 0;
};

}  // namespace wadroll

#include "posix/clock.h"

#include <gtest/gtest.h>
#include <time.h>

namespace wadroll {
namespace {

int secondsOfDay(const TimeOfDay& time) {
  return (time.hours * 60 + time.minutes) * 60 + time.seconds;
}

TEST(RealClock, GivesTheLocalTimeOfDayWithHundredths) {
  RealClock clock;
  const time_t before = time(nullptr);
  const TimeOfDay now = clock.timeOfDay();
  tm local{};
  localtime_r(&before, &local);
  const int expected = (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec;
  const int difference = (secondsOfDay(now) - expected + 86400) % 86400;
  EXPECT_LE(difference, 1) << now.hours << ":" << now.minutes << ":" << now.seconds;
  EXPECT_GE(now.hundredths, 0);
  EXPECT_LE(now.hundredths, 99);
}

TEST(RealClock, PauseLastsAtLeastAsLongAsAsked) {
  RealClock clock;
  const auto start = std::chrono::steady_clock::now();
  clock.pause(std::chrono::milliseconds(30));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

}  // namespace
}  // namespace wadroll

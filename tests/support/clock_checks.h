// Checks that hold for the real clock of every platform: the time of day is the local one, and
// a pause lasts at least as long as asked.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "platform/clock.h"

namespace wadroll::testing {

inline void expectLocalTimeOfDay(Clock& clock) {
  const std::time_t before = std::time(nullptr);
  const TimeOfDay now = clock.timeOfDay();
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &before);
#else
  localtime_r(&before, &local);
#endif
  const int expected = (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec;
  const int seconds = (now.hours * 60 + now.minutes) * 60 + now.seconds;
  const int difference = (seconds - expected + 86400) % 86400;
  EXPECT_LE(difference, 1) << now.hours << ":" << now.minutes << ":" << now.seconds;
  EXPECT_GE(now.hundredths, 0);
  EXPECT_LE(now.hundredths, 99);
}

inline void expectPauseLasts(Clock& clock, std::chrono::milliseconds duration) {
  const auto start = std::chrono::steady_clock::now();
  clock.pause(duration);
  EXPECT_GE(std::chrono::steady_clock::now() - start, duration);
}

}  // namespace wadroll::testing

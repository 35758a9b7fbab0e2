#include "windows/clock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <thread>

#include "textio/platform.h"
#include "textio/stop_signals.h"

namespace wadroll {
namespace {

int secondsOfDay(const TimeOfDay& time) {
  return (time.hours * 60 + time.minutes) * 60 + time.seconds;
}

TEST(RealClock, GivesTheLocalTimeOfDayWithHundredths) {
  RealClock clock;
  const std::time_t before = std::time(nullptr);
  const TimeOfDay now = clock.timeOfDay();
  std::tm local{};
  localtime_s(&local, &before);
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

TEST(RealClock, AStopCutsAPauseShortAndAForgottenOneDoesNot) {
  installStopHandlers();
  clearPendingStopSignal();
  RealClock clock;
  std::thread stopper([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::raise(SIGINT);
  });
  auto start = std::chrono::steady_clock::now();
  clock.pause(std::chrono::seconds(20));
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(pendingStopSignal(), 2);
  clearPendingStopSignal();
  start = std::chrono::steady_clock::now();
  clock.pause(std::chrono::milliseconds(50));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

}  // namespace
}  // namespace wadroll

/*
 * Runs the shared clock checks on the real clock, then raises a real SIGINT from a second thread
 * during a pause.
 */
#include "windows/clock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "support/clock_checks.h"
#include "platform/platform.h"
#include "platform/stop_signals.h"

namespace wadroll {
namespace {

TEST(RealClock, GivesTheLocalTimeOfDayWithHundredths) {
  RealClock clock;
  testing::expectLocalTimeOfDay(clock);
}

TEST(RealClock, PauseLastsAtLeastAsLongAsAsked) {
  RealClock clock;
  testing::expectPauseLasts(clock, std::chrono::milliseconds(30));
}

TEST(RealClock, AStopCutsAPauseShortAndAForgottenOneDoesNot) {
  installStopHandlers();
  clearPendingStopSignal();
  RealClock clock;
  std::thread stopper([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::raise(SIGINT);
  });
  // The stop comes 100 ms into a pause of 20 s, so the bound of 10 s tells a cut pause from a full
  // one.
  const auto start = std::chrono::steady_clock::now();
  clock.pause(std::chrono::seconds(20));
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(pendingStopSignal(), 2);
  // With no signal pending, the next pause resets the event before it waits.
  clearPendingStopSignal();
  // The event that the stop set is no reason to end the next pause.
  testing::expectPauseLasts(clock, std::chrono::milliseconds(50));
}

}  // namespace
}  // namespace wadroll

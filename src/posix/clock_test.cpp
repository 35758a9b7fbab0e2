/*
 * Runs RealClock through the shared clock checks: its local time of day, and a pause of at least
 * 30 ms.
 */
#include "posix/clock.h"

#include <gtest/gtest.h>

#include "support/clock_checks.h"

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

}  // namespace
}  // namespace wadroll

/*
 * Checks the generator from the timer up to a finished pass: the conversion of the time, the bits
 * that reseeding replaces and keeps, the states and fractions drawn, and the range of places and
 * colours. Expected states are written in hexadecimal, where the low byte that reseeding leaves
 * alone is easy to see.
 */
#include "classic/banner/generator.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace wadroll {
namespace {

// The start state has a zero low byte and midnight gives timer 0, so reseeding leaves 0 and the
// first draw is the bare increment, C39EC3. That is about 0.764 of the modulus: times 76 it is
// 58.07, so column 59. The next two draws give 8.23 of 23 and 1.60 of 15, so row 9 and colour 2.
TEST(Generator, MidnightFromTheStartStateDrawsColumn59Row9Colour2) {
  Generator generator;
  EXPECT_EQ(generator.state, 0x050000u);
  reseed(generator, readTimer({0, 0, 0, 0}));
  EXPECT_EQ(generator.state, 0u);
  std::vector<std::uint32_t> states;
  std::vector<float> draws;
  for (int i = 0; i < 3; ++i) {
    draws.push_back(draw(generator));
    states.push_back(generator.state);
  }
  EXPECT_EQ(states, (std::vector<std::uint32_t>{0xC39EC3, 0x5B8E7A, 0x1B5B55}));
  EXPECT_EQ(draws, (std::vector<float>{0xC39EC3 / 16777216.0F, 0x5B8E7A / 16777216.0F,
                                       0x1B5B55 / 16777216.0F}));
  Generator again;
  reseed(again, 0.0F);
  EXPECT_EQ(drawPass(again), (BannerPass{59, 9, 2}));
}

TEST(Generator, TimerIsSecondsSinceMidnightToTheNearestFloat) {
  struct Case {
    TimeOfDay time;
    float timer;
  };
  // Floats just below 86400 lie 1/128 apart, so 86399.99 becomes 86399.9921875.
  for (const Case& test : {Case{{0, 0, 0, 0}, 0.0F}, Case{{12, 0, 0, 50}, 43200.5F},
                           Case{{0, 0, 1, 25}, 1.25F}, Case{{23, 59, 59, 99}, 86399.9921875F}}) {
    EXPECT_EQ(readTimer(test.time), test.timer) << test.time.hours << ":" << test.time.minutes;
  }
}

TEST(Generator, ReseedPutsTheTopOfTheWidenedTimerIntoBits8To23) {
  // 43200.5 widens to the double 40E5181000000000: 40E5 xor 1810 is 58F5.
  Generator generator{0x0500AB};
  reseed(generator, 43200.5F);
  EXPECT_EQ(generator.state, 0x58F5ABu);
  reseed(generator, 0.0F);
  EXPECT_EQ(generator.state, 0x0000ABu) << "the low byte stays";
}

// Carries in the multiplication and addition only move upwards, so the next low byte depends on
// the present one alone.
TEST(Generator, LowByteRunsThroughAll256ValuesWhateverTheHighBits) {
  for (std::uint32_t high : {0x000000u, 0x58F500u, 0xFFFF00u}) {
    Generator generator{high | 0x37};
    Generator other{(high ^ 0xA5A500u) | 0x37};
    std::set<std::uint32_t> lowBytes;
    for (int step = 0; step < 256; ++step) {
      draw(generator);
      draw(other);
      lowBytes.insert(generator.state & 0xFF);
      ASSERT_EQ(generator.state & 0xFF, other.state & 0xFF) << "step " << step;
    }
    EXPECT_EQ(lowBytes.size(), 256u);
    EXPECT_EQ(generator.state & 0xFF, 0x37u) << "back at the start after 256 steps";
  }
}

TEST(Generator, EveryPassLandsOnTheScreenInAVisibleColour) {
  // Both start outside the ranges, so the first pass replaces every value.
  BannerPass lowest{99, 99, 99};
  BannerPass highest{0, 0, 0};
  // Goes through all 2 to the 24th states a pass can start from.
  for (std::uint32_t state = 0; state < 0x1000000; ++state) {
    Generator generator{state};
    const BannerPass pass = drawPass(generator);
    lowest = {std::min(lowest.column, pass.column), std::min(lowest.row, pass.row),
              std::min(lowest.colour, pass.colour)};
    highest = {std::max(highest.column, pass.column), std::max(highest.row, pass.row),
               std::max(highest.colour, pass.colour)};
  }
  EXPECT_EQ(lowest, (BannerPass{1, 1, 1}));
  EXPECT_EQ(highest, (BannerPass{76, 23, 15}));
}

}  // namespace
}  // namespace wadroll

#include "classic/banner/generator.h"

#include <bit>
#include <cmath>

namespace wadroll {
namespace {

constexpr std::uint32_t kMultiplier = 0xFD43FD;
constexpr std::uint32_t kIncrement = 0xC39EC3;
constexpr std::uint32_t kStateMask = 0xFFFFFF;
constexpr float kModulus = 16777216.0F;

// floor(value × count) + 1. The product is worked out in double, where it is exact for a
// 24-bit value and a small count; in single precision it could round up to the next whole.
int scaled(float value, int count) {
  return static_cast<int>(std::floor(static_cast<double>(value) * count)) + 1;
}

}  // namespace

float readTimer(const TimeOfDay& time) {
  const long hundredths =
      ((time.hours * 60L + time.minutes) * 60L + time.seconds) * 100L + time.hundredths;
  return static_cast<float>(static_cast<double>(hundredths) / 100.0);
}

void reseed(Generator& generator, float timer) {
  const auto bits = std::bit_cast<std::uint64_t>(static_cast<double>(timer));
  const auto mixed = static_cast<std::uint32_t>((bits >> 48) ^ ((bits >> 32) & 0xFFFF));
  generator.state = (mixed << 8) | (generator.state & 0xFF);
}

float draw(Generator& generator) {
  generator.state = (generator.state * kMultiplier + kIncrement) & kStateMask;
  return static_cast<float>(generator.state) / kModulus;
}

BannerPass drawPass(Generator& generator) {
  BannerPass pass;
  pass.column = scaled(draw(generator), 76);
  pass.row = scaled(draw(generator), 23);
  pass.colour = scaled(draw(generator), 15);
  return pass;
}

}  // namespace wadroll

// The banner's pseudo-random generator: a 24-bit linear congruential generator that every pass
// reseeds from the time of day, and the place and colour one pass draws from it.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace wadroll {

struct Generator {
  static constexpr std::uint32_t kStartState = 0x050000;
  std::uint32_t state = kStartState;  // 24 bits
};

// Seconds since midnight, with hundredths, as the nearest single-precision number.
float readTimer(const TimeOfDay& time);

// Mixes a timer value into bits 8 to 23 of the state: the top 16 bits of the value widened to
// a double, exclusive-or the next 16. Bits 0 to 7 stay.
void reseed(Generator& generator, float timer);

// Steps the generator (multiplier FD43FD, increment C39EC3, modulo 2 to the 24th) and gives
// the new state over 2 to the 24th, from 0 up to but not including 1; exact in a float.
float draw(Generator& generator);

// Where one pass writes the mark and in which colour: three draws, in this order.
struct BannerPass {
  int column = 1;  // 1 to 76
  int row = 1;     // 1 to 23
  int colour = 1;  // 1 to 15
  bool operator==(const BannerPass&) const = default;
};

BannerPass drawPass(Generator& generator);

}  // namespace wadroll

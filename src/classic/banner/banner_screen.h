// The banner screen: pass after pass, the mark "C'98" at a place and in a colour drawn from a
// generator reseeded from the clock, until a key is pressed or standard input is used up.
#pragma once

#include <string_view>

#include "platform/clock.h"
#include "text/console.h"

namespace wadroll {

inline constexpr std::string_view kBannerMark = "C'98";

// Returns after the pass that found a key (or the end of standard input); the caller ends the
// run. Throws StopRequested, between passes, when a stop signal has arrived.
void runBannerScreen(Console& console, Clock& clock);

}  // namespace wadroll

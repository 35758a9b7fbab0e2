/*
 * Runs the passes of the banner on one generator that outlives them: reseeding replaces the upper
 * bits of its state, while the low byte carries on from pass to pass.
 */
#include "classic/banner/banner_screen.h"

#include "classic/banner/generator.h"
#include "platform/stop_signals.h"

namespace wadroll {

void runBannerScreen(Console& console, Clock& clock) {
  Generator generator;
  for (;;) {
    throwIfStopRequested();
    reseed(generator, readTimer(clock.timeOfDay()));
    const BannerPass pass = drawPass(generator);
    console.locate(pass.row, pass.column);
    console.setForeground(pass.colour);
    console.printLine(kBannerMark);
    if (console.pollKey().outcome != KeyPoll::Outcome::NoKey) {
      return;
    }
  }
}

}  // namespace wadroll

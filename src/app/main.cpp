// The program entry: sets up the platform, runs the tool once and returns its exit status; a run
// that a stop signal ended ends by that signal once everything is given back.
#include "app/command_line.h"
#include "app/run.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  int status = 0;
  {
    const wadroll::RealPlatform platform = wadroll::setUpPlatform();
    status = wadroll::runProgram(
        wadroll::programArguments(argc, argv), wadroll::commandText(argc, argv),
        {*platform.files, *platform.output, *platform.keyboard, *platform.clock, *platform.errors,
         *platform.display, platform.readAhead.get(), platform.collection.get(),
         platform.ownConsole});
  }
  wadroll::endByStopSignal(status);
  return status;
}

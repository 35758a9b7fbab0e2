#include "text/run_ends.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "support/temp_dir.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_keyboard.h"
#include "platform/testing/memory_display.h"
#include "platform/testing/memory_file_system.h"
#include "platform/testing/memory_streams.h"
#include "platform/platform.h"
#include "platform/stop_signals.h"

namespace wadroll {
namespace {

using testing::visible;

// A stop signal that arrives when nothing is left to stop, during the last close of a listing
// or while a failure end closes the files: every accepted line is written all the same, a
// normal end tells of the stop by its status, and a failure end keeps the failure's number.
TEST(RunEnds, AStopSignalAtTheEndStillWritesEveryLine) {
  for (bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "failure end" : "normal end");
    MemoryFileSystem files;
    FileTable table(files);
    MemoryStandardOutput output;
    FakeKeyboard keyboard;
    keyboard.terminal = false;
    FakeClock clock;
    MemoryDisplay display;
    Console console(output, keyboard, display);
    MemoryStandardError errors;
    const RunSurroundings run{table, console, output, keyboard, clock, errors};
    TextWriter& writer = table.openForWriting("OUT.TXT", 3);
    for (int line = 0; line < 8; ++line) {
      writer.writeLine(std::string(100, static_cast<char>('a' + line)));
    }
    installStopHandlers();
    ::raise(SIGINT);
    const int status = failing ? failureEnd(run, RunError(ErrorNumber::FileNotFound,
                                                          FailingOperation::OpenForReading, 2))
                               : endRun(run);
    clearPendingStopSignal();
    ::signal(SIGINT, SIG_DFL);
    EXPECT_EQ(status, failing ? 53 : 128 + SIGINT);
    EXPECT_EQ(files.contents("OUT.TXT")->size(), 8u * 102u);
    EXPECT_EQ(visible(output.bytes()),
              failing ? "\\r\\nFile not found in module WADROLL  at address 0000:0102\\r\\n" : "");
  }
}

}  // namespace
}  // namespace wadroll

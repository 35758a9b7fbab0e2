#include "text/progress_line.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "platform/testing/memory_streams.h"

namespace wadroll {
namespace {

using namespace std::chrono_literals;
using testing::visible;

// The time the progress line sees: set by the test.
std::chrono::steady_clock::time_point fakeNow;
std::chrono::steady_clock::time_point readFakeNow() {
  return fakeNow;
}

const std::string kErase = "\r\x1b[K";

TEST(ProgressLine, TellsEntriesAndHowMuchOfTheListIsRead) {
  const struct {
    std::uint64_t entries, taken, size;
    const char* text;
  } cases[] = {
      {12345, 1'234'567, 4'500'000, "12345 entries listed, 1.2 of 4.5 MB of the list read (27 %)"},
      {1, 40, 40, "1 entry listed, 0.0 of 0.0 MB of the list read (100 %)"},
      {0, 0, 0, "0 entries listed, 0.0 MB of the list read"},
      {70000, 9'950'000, 0, "70000 entries listed, 9.9 MB of the list read"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(progressText(c.entries, c.taken, c.size), c.text);
  }
}

// Drawn over itself in one write a frame, first after a second and then at most ten times a
// second, and erased once at the end, so that what follows starts on a clean line.
TEST(ProgressLine, AppearsAfterASecondRedrawsInPlaceAndIsErased) {
  MemoryStandardError errors(/*terminal=*/true);
  fakeNow = {};
  std::string expected;
  {
    ProgressLine progress(errors, readFakeNow);
    fakeNow += 999ms;
    progress.show(32, 100, 1000);
    EXPECT_EQ(visible(errors.bytes()), "") << "before a second has passed";
    fakeNow += 1ms;
    progress.show(64, 200, 1000);
    expected += "\r" + progressText(64, 200, 1000) + "\x1b[K";
    fakeNow += 99ms;
    progress.show(96, 300, 1000);
    EXPECT_EQ(visible(errors.bytes()), visible(expected)) << "redrawn too soon";
    fakeNow += 1ms;
    progress.show(128, 400, 1000);
    expected += "\r" + progressText(128, 400, 1000) + "\x1b[K";
    EXPECT_EQ(visible(errors.bytes()), visible(expected));
    progress.erase();
    progress.erase();
    expected += kErase;
    EXPECT_EQ(visible(errors.bytes()), visible(expected)) << "erased once";
    fakeNow += 1s;
    progress.show(160, 500, 1000);
    expected += "\r" + progressText(160, 500, 1000) + "\x1b[K";
  }
  expected += kErase;
  EXPECT_EQ(visible(errors.bytes()), visible(expected)) << "erased when it goes";
}

TEST(ProgressLine, ShowsNothingWhereStandardErrorIsNoTerminalOrTheRunIsShort) {
  MemoryStandardError redirected(/*terminal=*/false);
  MemoryStandardError terminal(/*terminal=*/true);
  fakeNow = {};
  {
    ProgressLine toFile(redirected, readFakeNow);
    ProgressLine shortRun(terminal, readFakeNow);
    fakeNow += 500ms;
    shortRun.show(10, 10, 10);
    fakeNow += 5s;
    toFile.show(10, 10, 10);
  }
  EXPECT_EQ(visible(redirected.bytes()), "");
  EXPECT_EQ(visible(terminal.bytes()), "");
}

}  // namespace
}  // namespace wadroll

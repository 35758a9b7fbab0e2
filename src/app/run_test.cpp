// One start of the tool against doubles of the platform: how each end of a run looks.
#include "app/run.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <optional>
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

constexpr std::string_view kDescription =
    "Title                   : Castle Keep\r\n"
    "Filename                : KEEP.WAD\r\n"
    "Description             : A small castle level\r\n"
    "\r\n";
constexpr std::string_view kPlainHeading = "WadRoll wad data listings:\r\n\r\n";

// A keyboard that notes what standard error held when a key was awaited.
struct WatchingKeyboard : FakeKeyboard {
  // Keeps a reference, not a copy, so `errors` must outlive the keyboard; a copy would miss what
  // the run writes later.
  explicit WatchingKeyboard(const MemoryStandardError& errors) : errors(errors) {}
  KeyPoll waitForKey() override {
    // Taken before the base class answers, and replaced at a later wait. An empty string means
    // that a key was awaited while standard error was still empty, which differs from none.
    errorsAtKeyWait = errors.bytes();
    return FakeKeyboard::waitForKey();
  }
  const MemoryStandardError& errors;
  std::optional<std::string> errorsAtKeyWait;  // none: no key was awaited
};

struct Doubles {
  MemoryFileSystem files;
  MemoryStandardOutput output;
  MemoryStandardError errors;
  // Bound to the `errors` of this same object, which is declared above it and so is built before
  // it and destroyed after it.
  WatchingKeyboard keyboard{errors};
  FakeClock clock;
  MemoryDisplay display;

  explicit Doubles(bool terminal) : output(terminal) { keyboard.terminal = terminal; }
  int run(std::string_view commandText) {
    // The braces fill Platform in the order of its fields. Those left out keep their defaults:
    // nothing is read ahead, there is no collection, and the console is not the program's own. The
    // name is qualified because this member hides the free function.
    return wadroll::run(commandText, {files, output, keyboard, clock, errors, display});
  }
};

// The usage screen stays the classic one, except in a console that closes with the program (a
// double-clicked wadroll.exe), where nobody could have read --help: two lines below it show the
// way to the modern form. A command line with words is not touched by it.
TEST(Run, AConsoleOfItsOwnShowsTheWayToTheModernFormBelowTheUsageScreen) {
  // Spelled out instead of joined from kUsageLines, so a changed line in that table makes this
  // test fail.
  const std::string usage =
      "WADROLL.EXE - lists Doom add-on levels from their description files\r\n"
      "WADROLL [txtlist.lst] [outputfile] </asc> </htm>\r\n"
      "/asc  Force ascii output file\r\n"
      "/htm  Force HTML output file\r\n"
      "NG/NS/NM new music/sound/graphics\r\n"
      "S C D single coop & deathmatch\r\n";
  const std::string pointer =
      "Folders and archives: wadroll PATH... -o catalogue.htm (or .txt .json .csv)\r\n"
      "In a command prompt, wadroll --help shows every option.\r\n";
  const std::string notFound = "\r\nFile not found in module WADROLL  at address 0000:0101\r\n";
  // Two blanks count as no words, so they bring up the same screen as an empty command. The last
  // row has words, so the flag adds nothing to its failure message.
  const struct {
    bool ownConsole;
    const char* commandText;
    int status;
    std::string output;
  } cases[] = {
      {false, "", 0, usage},
      {true, "", 0, usage + pointer},
      {true, "  ", 0, usage + pointer},
      {true, "MISSING.LST OUT.TXT", 53, notFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ownConsole ? "own console, " : "shared console, ") + "'" +
                 c.commandText + "'");
    Doubles platform(/*terminal=*/false);
    Platform world{platform.files,  platform.output,  platform.keyboard, platform.clock,
                   platform.errors, platform.display, nullptr,           nullptr};
    world.ownConsole = c.ownConsole;
    EXPECT_EQ(wadroll::run(c.commandText, world), c.status);
    EXPECT_EQ(visible(platform.output.bytes()), visible(c.output));
  }
}

TEST(Run, FailureAtATerminalWaitsForAKeyAfterTheMessage) {
  Doubles platform(/*terminal=*/true);
  platform.keyboard.keys.push_back(FakeKeyboard::key("x"));
  EXPECT_EQ(platform.run("MISSING.LST OUT.TXT"), 53);
  EXPECT_EQ(visible(platform.output.bytes()),
            visible("\r\nFile not found in module WADROLL  at address 0000:0101\r\n"
                    "\r\nHit any key to return to system\r\n"));
  EXPECT_EQ(platform.keyboard.discards, 1);
  EXPECT_GT(platform.clock.paused.count(), 0);
  EXPECT_GE(platform.keyboard.releases, 1);
  // The list is missing, so the run must fail before it creates the output.
  EXPECT_FALSE(platform.files.contents("OUT.TXT"));
  // The note on standard error comes after the key.
  EXPECT_EQ(platform.keyboard.errorsAtKeyWait, std::optional<std::string>(""));
  EXPECT_EQ(platform.errors.bytes(), "wadroll: MISSING.LST: File not found\n");
}

TEST(Run, FailureWithoutATerminalEndsAtOnce) {
  // A terminal as standard output is not enough to make the run wait: with a keyboard that is not
  // one, both rounds end with the message and no prompt.
  for (bool outputIsTerminal : {false, true}) {
    Doubles platform(/*terminal=*/false);
    platform.output = MemoryStandardOutput(outputIsTerminal);
    EXPECT_EQ(platform.run("MISSING.LST OUT.TXT"), 53);
    EXPECT_EQ(visible(platform.output.bytes()),
              visible("\r\nFile not found in module WADROLL  at address 0000:0101\r\n"));
    EXPECT_EQ(platform.keyboard.discards, 0);
  }
}

TEST(Run, DiskFullWhileClosingIsTheRunsFailure) {
  Doubles platform(false);
  platform.files.add("LIST.LST", "KEEP.TXT\r\n");
  platform.files.add("KEEP.TXT", kDescription);
  // Room for ten bytes of the 30-byte heading, so the file ends up as `WadRoll wa`. The fault
  // surfaces as the output is closed, and its status, 61, becomes the run's.
  platform.files.setFreeSpace(10);
  EXPECT_EQ(platform.run("LIST.LST OUT.TXT"), 61);
  EXPECT_EQ(visible(platform.output.bytes()),
            visible("\r\nDisk full in module WADROLL  at address 0000:0603\r\n"));
  EXPECT_EQ(visible(*platform.files.contents("OUT.TXT")), visible(kPlainHeading.substr(0, 10)));
}

// The whole listing reached the file, but the system reported the disk full on releasing it.
TEST(Run, DiskFullReportedOnlyWhenTheOutputIsReleasedIsTheRunsFailure) {
  Doubles platform(false);
  platform.files.add("LIST.LST", "KEEP.TXT\r\n");
  platform.files.add("KEEP.TXT", kDescription);
  platform.files.failClosing("OUT.TXT", IoFault::DiskFull);
  EXPECT_EQ(platform.run("LIST.LST OUT.TXT"), 61);
  EXPECT_EQ(visible(platform.output.bytes()),
            visible("\r\nDisk full in module WADROLL  at address 0000:0603\r\n"));
  EXPECT_EQ(platform.errors.bytes(), "wadroll: OUT.TXT: Disk full\n");
  EXPECT_TRUE(platform.files.contents("OUT.TXT")->starts_with(kPlainHeading));
}

TEST(Run, AFailureWhileClosingAfterAFailureShowsBothAndEndsWithTheLater) {
  Doubles platform(false);
  platform.files.add("LIST.LST", "KEEP.TXT\r\nGONE.TXT\r\n");
  platform.files.add("KEEP.TXT", kDescription);
  // The heading alone exceeds this space, yet the missing second entry is reported first, because
  // the text reaches the disk at closing. The 61 of the full disk then replaces the 53 of a
  // missing file.
  platform.files.setFreeSpace(10);
  EXPECT_EQ(platform.run("LIST.LST OUT.TXT"), 61);
  EXPECT_EQ(visible(platform.output.bytes()),
            visible("\r\nFile not found in module WADROLL  at address 0000:0102\r\n"
                    "\r\nDisk full in module WADROLL  at address 0000:0603\r\n"));
  // A note for each message, in the same order.
  EXPECT_EQ(platform.errors.bytes(),
            "wadroll: GONE.TXT (list line 2): File not found\nwadroll: OUT.TXT: Disk full\n");
}

TEST(Run, ListingToTheScreenDeviceGoesThroughTheConsole) {
  Doubles platform(false);
  // No line end after the name: the last line of a list counts without one.
  platform.files.add("LIST.LST", "KEEP.TXT");
  platform.files.add("KEEP.TXT", kDescription);
  EXPECT_EQ(platform.run("LIST.LST SCRN:"), 0);
  EXPECT_EQ(visible(platform.output.bytes()),
            visible(std::string(kPlainHeading) +
                    "Castle Keep (KEEP.WAD)\r\nKEEP.TXT\r\n- \r\nA small castle level\r\n" +
                    std::string(25, '\xC4') + "\r\n"));
}

TEST(Run, StopSignalEndsBeforeTheNextEntryWithEverythingWrittenSoFar) {
  // Must come before raise, since the default action of SIGTERM would end the test process.
  installStopHandlers();
  Doubles platform(false);
  platform.files.add("LIST.LST", "KEEP.TXT\r\nKEEP.TXT\r\n");
  platform.files.add("KEEP.TXT", kDescription);
  // raise returns after the handler has run, so the stop is already pending when the run starts,
  // and the listing gets no further than its heading.
  raise(SIGTERM);
  const int status = platform.run("LIST.LST OUT.TXT");
  // The pending stop and the handler belong to the whole process; both are reset here so that
  // later tests start without them.
  clearPendingStopSignal();
  signal(SIGTERM, SIG_DFL);
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_EQ(platform.output.bytes(), "");
  EXPECT_EQ(platform.errors.bytes(), "");
  EXPECT_EQ(visible(*platform.files.contents("OUT.TXT")), visible(kPlainHeading));
}

}  // namespace
}  // namespace wadroll

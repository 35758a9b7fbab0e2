/*
 * Runs FileTable against a MemoryFileSystem that can be told to fail and whose contents can be
 * read back, so a test can check both the error raised and the bytes that were written. Refusals
 * and opening faults come first, then sharing and reuse of files, channels and names, then closing
 * and the devices. The tables of refusals and faults get a new file system and FileTable for each
 * case, because a channel that was opened stays in use until it is closed.
 */
#include "text/file_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "support/failures.h"
#include "support/temp_dir.h"
#include "platform/testing/memory_file_system.h"

namespace wadroll {
namespace {

using testing::visible;

using testing::failureAt;
using testing::failureOf;
using testing::numberOf;

// One opening to attempt and the error number it must raise, the same for reading and for writing.
struct ChannelCase {
  std::string name;
  int channel;
  ErrorNumber number;
};

TEST(FileTable, RefusesEmptyNamesBadChannelsAndChannelsInUse) {
  // Channel 9 holds a file already; the name is checked before the channel is.
  const ChannelCase cases[] = {
      {"", 1, ErrorNumber::BadFileNameOrNumber},
      {"IN.TXT", 0, ErrorNumber::BadFileNameOrNumber},
      {"IN.TXT", 256, ErrorNumber::BadFileNameOrNumber},
      {"IN.TXT", -1, ErrorNumber::BadFileNameOrNumber},
      {"", 9, ErrorNumber::BadFileNameOrNumber},
      {"A*", 9, ErrorNumber::BadFileName},
      {"IN.TXT", 9, ErrorNumber::FileAlreadyOpen},
      {"OTHER.TXT", 9, ErrorNumber::FileAlreadyOpen},
      {"KYBD:", 9, ErrorNumber::FileAlreadyOpen},
  };
  // Both directions share the channel check, so they must agree. Writing to KYBD: would be a bad
  // mode on a free channel, but on channel 9 the channel in use is found first.
  for (const bool writing : {false, true}) {
    for (const ChannelCase& c : cases) {
      MemoryFileSystem files;
      files.add("IN.TXT", "A\r\n");
      files.add("OTHER.TXT", "B\r\n");
      FileTable table(files);
      table.openForReading("IN.TXT", 9);
      const std::optional<RunError> failure = failureOf([&] {
        // The two openings return different types, so each is cast to void to give the conditional
        // expression a single one.
        writing ? static_cast<void>(table.openForWriting(c.name, c.channel))
                : static_cast<void>(table.openForReading(c.name, c.channel));
      });
      EXPECT_EQ(numberOf(failure), numberOf(c.number))
          << c.name << " on " << c.channel << ", writing " << writing;
    }
  }
}

TEST(FileTable, UsesEveryChannelFromOneTo255) {
  MemoryFileSystem files;
  files.add("IN.TXT", "A\r\n");
  FileTable table(files);
  // No channel is closed inside the loop, so by its end 255 readers hold the same file open at
  // once.
  for (int channel = 1; channel <= 255; ++channel) {
    EXPECT_EQ(table.openForReading("IN.TXT", channel).readLine(), "A") << channel;
  }
  table.closeAll();
  // The highest channel can be opened again only if closeAll went all the way to 255.
  EXPECT_EQ(table.openForReading("IN.TXT", 255).readLine(), "A");
}

// The error expected for one fault in each direction.
struct OpenFaultCase {
  IoFault fault;
  ErrorNumber reading;
  ErrorNumber writing;
};

TEST(FileTable, TellsWhyAFileCouldNotBeOpened) {
  // The two columns differ just for DirectoryFull, NoHandles and Failed. openFailure has no case
  // of its own for these and chooses by direction: FileNotFound for reading, TooManyFiles for
  // writing. Interrupted is absent because such an opening is tried again instead of being
  // reported.
  const OpenFaultCase cases[] = {
      {IoFault::NotFound, ErrorNumber::FileNotFound, ErrorNumber::FileNotFound},
      {IoFault::PathNotFound, ErrorNumber::PathNotFound, ErrorNumber::PathNotFound},
      {IoFault::AccessDenied, ErrorNumber::PathFileAccessError, ErrorNumber::PathFileAccessError},
      {IoFault::Locked, ErrorNumber::PermissionDenied, ErrorNumber::PermissionDenied},
      {IoFault::DirectoryFull, ErrorNumber::FileNotFound, ErrorNumber::TooManyFiles},
      {IoFault::NoHandles, ErrorNumber::FileNotFound, ErrorNumber::TooManyFiles},
      {IoFault::NoMemory, ErrorNumber::OutOfMemory, ErrorNumber::OutOfMemory},
      {IoFault::NotReady, ErrorNumber::DeviceUnavailable, ErrorNumber::DeviceUnavailable},
      {IoFault::Failed, ErrorNumber::FileNotFound, ErrorNumber::TooManyFiles},
  };
  for (const OpenFaultCase& c : cases) {
    MemoryFileSystem files;
    files.failOpening("F.TXT", c.fault);
    FileTable table(files);
    const std::optional<RunError> reading = failureOf([&] { table.openForReading("F.TXT", 2); });
    const std::optional<RunError> writing = failureOf([&] { table.openForWriting("F.TXT", 3); });
    EXPECT_EQ(failureAt(reading), failureAt(c.reading, FailingOperation::OpenForReading, 2))
        << static_cast<int>(c.fault);
    EXPECT_EQ(failureAt(writing), failureAt(c.writing, FailingOperation::OpenForWriting, 3))
        << static_cast<int>(c.fault);
  }
  // A missing file is not found for reading, and made for writing.
  MemoryFileSystem files;
  FileTable table(files);
  EXPECT_EQ(numberOf(failureOf([&] { table.openForReading("NEW.TXT", 1); })),
            numberOf(ErrorNumber::FileNotFound));
  table.openForWriting("NEW.TXT", 3).writeLine("N");
  // The line may wait in the writer until it is closed, and destroying the table would not write
  // it out, so the contents are checked after this.
  table.closeAll();
  EXPECT_EQ(files.contents("NEW.TXT"), "N\r\n");
}

TEST(FileTable, RefusesToWriteAFileThatIsOpenButReadsItAnyNumberOfTimes) {
  MemoryFileSystem files;
  files.add("LIST.LST", "A\r\n");
  FileTable table(files);
  table.openForReading("LIST.LST", 1);
  // Channel 3 is free, so this refusal comes from comparing the file's identity with that of the
  // reader on channel 1, not from the channel check.
  const std::optional<RunError> writing = failureOf([&] { table.openForWriting("LIST.LST", 3); });
  EXPECT_EQ(failureAt(writing),
            failureAt(ErrorNumber::FileAlreadyOpen, FailingOperation::OpenForWriting, 3));
  EXPECT_EQ(table.openForReading("LIST.LST", 2).readLine(), "A");
  // Both readers have to go, as either one still open would match the file's identity.
  table.close(1);
  table.close(2);
  // Once nothing reads it, it may be written; and a file being written may be read as well,
  // its old contents until the writer's first block, but not written twice.
  table.openForWriting("LIST.LST", 3);
  // This time the match is with the writer on channel 3.
  EXPECT_EQ(numberOf(failureOf([&] { table.openForWriting("LIST.LST", 4); })),
            numberOf(ErrorNumber::FileAlreadyOpen));
  EXPECT_EQ(table.openForReading("LIST.LST", 1).readLine(), "A");
  // Opening for writing alone has not emptied the file.
  EXPECT_EQ(files.contents("LIST.LST"), "A\r\n");
}

TEST(FileTable, ReopeningStartsAgainAtTheFirstByte) {
  MemoryFileSystem files;
  files.add("KEEP.TXT", "A\r\nB\r\n");
  FileTable table(files);
  TextReader& reader = table.openForReading("KEEP.TXT", 2);
  EXPECT_EQ(reader.readLine(), "A");
  EXPECT_EQ(reader.readLine(), "B");
  EXPECT_TRUE(reader.atEnd());
  table.close(2);
  table.close(2);  // a free channel: nothing happens
  // 0 and 256 lie just outside the range and are ignored, whereas opening on them raises an error.
  table.close(0);
  table.close(256);
  // The channel's reader object is the one that reached the end above, so reading "A" shows that
  // attaching it again resets both its place and its end state.
  EXPECT_EQ(table.openForReading("KEEP.TXT", 2).readLine(), "A");
}

// A channel keeps the name of its last opening in memory it reuses; a name that views that very
// record, or its first bytes, is recorded and opened as it was given all the same.
TEST(FileTable, OpensANameTakenFromTheChannelsOwnRecord) {
  // One name is the beginning of the other, 11 bytes of 15, and the contents differ, so opening
  // the wrong one of the two shows in the line read.
  MemoryFileSystem files;
  files.add("WADS\\LONGER.TXT", "whole\r\n");
  files.add("WADS\\LONGER", "head\r\n");
  FileTable table(files);
  EXPECT_EQ(table.openForReading("WADS\\LONGER.TXT", 2).readLine(), "whole");
  table.close(2);
  // Each name is the first bytes of the one recorded by the opening before it.
  const std::pair<std::size_t, const char*> cases[] = {{15, "whole"}, {11, "head"}, {11, "head"}};
  for (const auto& [size, line] : cases) {
    // Still a view into the channel's own string, which the opening below assigns to.
    const std::string_view name = table.originOf(2).name.substr(0, size);
    // Copied before the opening, so that the expected name does not depend on the memory under
    // test.
    const std::string expected(name);
    EXPECT_EQ(table.openForReading(name, 2).readLine(), line) << expected;
    EXPECT_EQ(table.originOf(2).name, expected);
    table.close(2);
  }
}

TEST(FileTable, ClosingAllWritesEveryAcceptedLineAfterAFailureElsewhere) {
  MemoryFileSystem files;
  files.add("LIST.LST", "A\r\nB\r\n");
  // The first line takes three bytes, A, CR and LF, so it can still be read and the fault appears
  // with the second.
  files.failReading("LIST.LST", 3, IoFault::AccessDenied);
  FileTable table(files);
  TextReader& list = table.openForReading("LIST.LST", 1);
  TextWriter& out = table.openForWriting("OUT.TXT", 3);
  std::string written;
  // The hundred lines come to 992 bytes: nine lines of 9, ninety of 10 and one of 11. That is one
  // block of 512 and 480 bytes more, so the end of the file depends on closeAll writing a partial
  // block.
  for (int number = 1; number <= 100; ++number) {
    const std::string line = "entry " + std::to_string(number);
    out.writeLine(line);
    written += line + "\r\n";
  }
  EXPECT_EQ(list.readLine(), "A");
  EXPECT_EQ(numberOf(failureOf([&] { list.readLine(); })),
            numberOf(ErrorNumber::PathFileAccessError));
  // Only whole blocks have gone out so far.
  EXPECT_EQ(files.contents("OUT.TXT")->size() % 512, 0u);
  // Not wrapped in failureOf, so the test also fails if the earlier read error is raised again on
  // closing.
  table.closeAll();
  EXPECT_EQ(visible(files.contents("OUT.TXT").value_or("")), visible(written));
}

TEST(FileTable, ClosingAllGoesOnPastAFailingFileAndRaisesTheFirstFailure) {
  MemoryFileSystem files;
  // Writing fails from the first byte, yet writeLine below does not raise: a line this short waits
  // in the writer, and the fault appears when the channel is closed.
  files.failWriting("A.TXT", 0, IoFault::Locked);
  files.failWriting("C.TXT", 0, IoFault::AccessDenied);
  FileTable table(files);
  table.openForWriting("A.TXT", 2).writeLine("a");
  table.openForWriting("B.TXT", 3).writeLine("b");
  table.openForWriting("C.TXT", 4).writeLine("c");
  const std::optional<RunError> failure = failureOf([&] { table.closeAll(); });
  // Channel 2 closes first and its Locked fault becomes PermissionDenied. The AccessDenied on
  // channel 4 would have given PathFileAccessError, so the two cannot be confused.
  EXPECT_EQ(failureAt(failure),
            failureAt(ErrorNumber::PermissionDenied, FailingOperation::Close, 2));
  // B.TXT sits on channel 3, between the two that fail, and must still be written.
  EXPECT_EQ(files.contents("B.TXT"), "b\r\n");
  // Every channel is free again.
  EXPECT_NO_THROW(table.closeAll());
  // Channel 4 held C.TXT, whose close failed; the failure must not leave the channel in use.
  EXPECT_NO_THROW(table.openForWriting("D.TXT", 4));
}

TEST(FileTable, ReadsTheKeyboardAndWritesTheScreenAndStandardOutput) {
  MemoryFileSystem files;
  // The first line ends with CR alone and the second with CR LF, and both count as line ends. The
  // byte 0x1A inside the second is kept as part of the line.
  files.keyboardInput = "LIST.LST\rOUT\x1A.TXT\r\n";
  std::vector<std::string> screen;
  // Each line is copied into the vector, since the view passed in points at the writer's data.
  FileTable table(files, [&](std::string_view line) { screen.emplace_back(line); });

  TextReader& keyboard = table.openForReading("kybd:", 1);
  EXPECT_EQ(keyboard.readLine(), "LIST.LST");
  EXPECT_EQ(keyboard.readLine(), "OUT\x1A.TXT");
  EXPECT_TRUE(keyboard.atEnd());

  TextWriter& onScreen = table.openForWriting("SCRN:", 2);
  onScreen.writeLine("one");
  onScreen.writeLine("t\x1Awo");
  // Both lines are there before any close, without their CR LF, and the 0x1A written inside the
  // second has been dropped.
  EXPECT_EQ(screen, (std::vector<std::string>{"one", "two"}));

  TextWriter& standardOutput = table.openForWriting("CONS:", 3);
  standardOutput.writeLine("out\x1A");
  EXPECT_EQ(visible(files.standardOutput), "out\\r\\n");
  table.closeAll();
  // The same bytes as before closing, so closeAll neither adds an end mark nor writes the line
  // twice.
  EXPECT_EQ(visible(files.standardOutput), "out\\r\\n");

  // Without a screen to print on, SCRN: is unavailable.
  FileTable withoutScreen(files);
  EXPECT_EQ(numberOf(failureOf([&] { withoutScreen.openForWriting("SCRN:", 2); })),
            numberOf(ErrorNumber::DeviceUnavailable));
}

}  // namespace
}  // namespace wadroll

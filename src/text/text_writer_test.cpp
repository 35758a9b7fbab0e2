#include "text/text_writer.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/failures.h"
#include "support/temp_dir.h"
#include "platform/testing/memory_file_system.h"
#include "text/file_table.h"
#include "platform/platform.h"
#include "platform/stop_signals.h"

namespace wadroll {
namespace {

using testing::visible;

using testing::failureAt;
using testing::failureOf;
using testing::numberOf;

// Line `number` of a run of test lines: 99 bytes, so 101 with its line end.
std::string testLine(int number) {
  std::string line = "line " + std::to_string(number) + " ";
  line.resize(99, static_cast<char>('a' + number % 26));
  return line;
}

// How many whole test lines fit in one block, and how many lines a writer takes before the byte
// at `offset` of the file is to go into its buffer.
constexpr int kLinesInABlock = static_cast<int>(kWriteBlock / 101);
constexpr int linesBefore(std::size_t offset) {
  return static_cast<int>(offset / 101);
}

// The bytes the first `count` test lines make in a file.
std::string testLines(int count) {
  std::string bytes;
  for (int number = 1; number <= count; ++number) {
    bytes += testLine(number) + "\r\n";
  }
  return bytes;
}

std::string contentsOf(const MemoryFileSystem& files, std::string_view name) {
  return files.contents(name).value_or("<missing>");
}

TEST(TextWriter, EndsEveryLineWithCarriageReturnAndLineFeedAndChangesNoByte) {
  const std::string kCtrlZ = "\x1A";
  const std::pair<std::string, std::string> cases[] = {
      {"", "\r\n"},
      {"A", "A\r\n"},
      {"A" + kCtrlZ + "B", "A" + kCtrlZ + "B\r\n"},
      {"A\rB\n", "A\rB\n\r\n"},
      {std::string("\0\x80\xFF\t", 4), std::string("\0\x80\xFF\t\r\n", 6)},
      {std::string(600, 'x'), std::string(600, 'x') + "\r\n"},
  };
  for (const auto& [text, bytes] : cases) {
    MemoryFileSystem files;
    FileTable table(files);
    table.openForWriting("OUT.TXT", 3).writeLine(text);
    table.closeAll();
    EXPECT_EQ(visible(contentsOf(files, "OUT.TXT")), visible(bytes)) << visible(text);
  }
}

// A report for this platform's tools ends its lines with LF alone, through both ways a line
// takes (the block's fast way, and a line too long for the block's room), and on a device; the
// file's next opening ends lines with CR LF again.
TEST(TextWriter, EndsLinesWithLineFeedAloneWhenToldUntilTheNextOpening) {
  // Two of them overrun the block.
  const std::string longLine(kLongestWrittenLine, 'x');
  for (const FileKind kind : {FileKind::Disk, FileKind::Stream}) {
    MemoryFileSystem files;
    files.add("OUT.TXT", "", kind);
    FileTable table(files);
    TextWriter& writer = table.openForWriting("OUT.TXT", 3);
    writer.endLinesWithLineFeed();
    writer.writeLine("a");
    writer.writeLine(longLine);
    writer.writeLine(longLine);
    writer.writeLine("");
    table.closeAll();
    EXPECT_EQ(visible(contentsOf(files, "OUT.TXT")),
              visible("a\n" + longLine + "\n" + longLine + "\n\n"));
    if (kind == FileKind::Disk) {
      table.openForWriting("OUT.TXT", 3).writeLine("b");
      table.closeAll();
      EXPECT_EQ(visible(contentsOf(files, "OUT.TXT")), "b\\r\\n");
    }
  }
}

// The old contents stay until the first block goes out, and go then: a run that ends before
// that block, killed say, leaves the old file as it was, and a reader of the file meanwhile
// finds what it held.
TEST(TextWriter, KeepsOldContentsUntilTheFirstBlockGoesOutAndCutsThemThen) {
  const std::string old(10000, 'o');
  MemoryFileSystem files;
  files.add("OUT.TXT", old);
  FileTable table(files);
  TextWriter& writer = table.openForWriting("OUT.TXT", 3);
  EXPECT_EQ(contentsOf(files, "OUT.TXT"), old);
  for (int number = 1; number <= kLinesInABlock; ++number) {
    writer.writeLine(testLine(number));
  }
  // Almost a block waits; the old file is untouched.
  EXPECT_EQ(contentsOf(files, "OUT.TXT"), old);
  writer.writeLine(testLine(kLinesInABlock + 1));
  // The first byte that found the buffer full sent it out: exactly one block, the old file cut.
  EXPECT_EQ(visible(contentsOf(files, "OUT.TXT")),
            visible(testLines(kLinesInABlock + 1).substr(0, kWriteBlock)));
  table.close(3);
  EXPECT_EQ(visible(contentsOf(files, "OUT.TXT")), visible(testLines(kLinesInABlock + 1)));
}

TEST(TextWriter, LeavesExactlyItsLinesInAnExistingLongerFile) {
  for (const int count : {0, 3}) {
    MemoryFileSystem files;
    files.add("OUT.TXT", std::string(10000, 'o'));
    FileTable table(files);
    TextWriter& writer = table.openForWriting("OUT.TXT", 3);
    for (int number = 1; number <= count; ++number) {
      writer.writeLine(testLine(number));
    }
    table.closeAll();
    EXPECT_EQ(visible(contentsOf(files, "OUT.TXT")), visible(testLines(count))) << count;
  }
}

TEST(TextWriter, RaisesDiskFullKeepingWhatFitAndFreesTheChannel) {
  MemoryFileSystem files;
  files.setFreeSpace(kWriteBlock + 1000);
  FileTable table(files);
  TextWriter& writer = table.openForWriting("OUT.TXT", 3);
  int accepted = 0;
  const std::optional<RunError> failure = failureOf([&] {
    for (;;) {
      writer.writeLine(testLine(accepted + 1));
      ++accepted;
    }
  });
  EXPECT_EQ(failureAt(failure), failureAt(ErrorNumber::DiskFull, FailingOperation::WriteLine, 3));
  // The second block did not fit whole: it went out when a line began to fill the third.
  EXPECT_EQ(accepted, linesBefore(2 * kWriteBlock));
  const std::string written = contentsOf(files, "OUT.TXT");
  EXPECT_EQ(written.size(), kWriteBlock + 1000);
  EXPECT_TRUE(written == testLines(accepted).substr(0, kWriteBlock + 1000));
  EXPECT_FALSE(writer.isOpen());
  EXPECT_NO_THROW(table.closeAll());
  EXPECT_EQ(contentsOf(files, "OUT.TXT").size(), kWriteBlock + 1000);
}

TEST(TextWriter, RaisesDiskFullWhenTheLastBlockDoesNotFitOnClosing) {
  MemoryFileSystem files;
  files.setFreeSpace(100);
  FileTable table(files);
  table.openForWriting("OUT.TXT", 5).writeLine(testLine(1) + testLine(2));
  const std::optional<RunError> failure = failureOf([&] { table.close(5); });
  EXPECT_EQ(failureAt(failure), failureAt(ErrorNumber::DiskFull, FailingOperation::Close, 5));
  EXPECT_EQ(contentsOf(files, "OUT.TXT"), (testLine(1) + testLine(2)).substr(0, 100));
}

struct WriteFaultCase {
  IoFault fault;
  FileKind kind;
  ErrorNumber number;
};

TEST(TextWriter, ClosesTheFileAndRaisesOnAWriteFailure) {
  const WriteFaultCase cases[] = {
      {IoFault::Locked, FileKind::Disk, ErrorNumber::PermissionDenied},
      {IoFault::AccessDenied, FileKind::Disk, ErrorNumber::PathFileAccessError},
      {IoFault::Failed, FileKind::Disk, ErrorNumber::PathFileAccessError},
      {IoFault::DiskFull, FileKind::Disk, ErrorNumber::DiskFull},
      {IoFault::Failed, FileKind::Stream, ErrorNumber::DeviceIoError},
  };
  for (const WriteFaultCase& c : cases) {
    MemoryFileSystem files;
    files.add("OUT", "", c.kind);
    const bool disk = c.kind == FileKind::Disk;
    files.failWriting("OUT", disk ? kWriteBlock : 512, c.fault);
    FileTable table(files);
    TextWriter& writer = table.openForWriting("OUT", 2);
    int accepted = 0;
    const std::optional<RunError> failure = failureOf([&] {
      for (; accepted < 3 * kLinesInABlock; ++accepted) {
        writer.writeLine(testLine(accepted + 1));
      }
    });
    EXPECT_EQ(failureAt(failure), failureAt(c.number, FailingOperation::WriteLine, 2))
        << static_cast<int>(c.fault);
    EXPECT_FALSE(writer.isOpen());
    // A disk file got its first block; a device got every line before the failing one.
    EXPECT_TRUE(contentsOf(files, "OUT") ==
                (disk ? testLines(accepted).substr(0, kWriteBlock) : testLines(5)));
    EXPECT_EQ(accepted, disk ? linesBefore(2 * kWriteBlock) : 5);
  }
}

// A failure that the system reports only when the file is released (a quota or a network file
// system may give a full disk no sooner) is a failed write of the close, with the write's number:
// every line went out, but the run must not end as a success.
TEST(TextWriter, AFailureReportedOnReleasingTheFileIsTheClosesFailure) {
  const WriteFaultCase cases[] = {
      {IoFault::DiskFull, FileKind::Disk, ErrorNumber::DiskFull},
      {IoFault::Failed, FileKind::Disk, ErrorNumber::PathFileAccessError},
      {IoFault::Failed, FileKind::Stream, ErrorNumber::DeviceIoError},
  };
  for (const WriteFaultCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    MemoryFileSystem files;
    files.add("OUT", "", c.kind);
    files.failClosing("OUT", c.fault);
    FileTable table(files);
    TextWriter& writer = table.openForWriting("OUT", 3);
    writer.writeLine(testLine(1));
    EXPECT_EQ(failureAt(failureOf([&] { table.closeAll(); })),
              failureAt(c.number, FailingOperation::Close, 3));
    EXPECT_FALSE(writer.isOpen());
    EXPECT_EQ(contentsOf(files, "OUT"), testLines(1));
  }
}

// A signal that interrupts a write and asks the run to stop: a device's line, which could wait
// for ever, is given up; a disk file's block is written whole, whether a line or the close
// writes it, so that the stop leaves every accepted line and the run ends between entries.
TEST(TextWriter, AStopInterruptsOnlyADevicesWrite) {
  installStopHandlers();
  ::raise(SIGTERM);
  ASSERT_EQ(pendingStopSignal(), SIGTERM);
  {
    MemoryFileSystem files;
    files.interruptWriting("OUT.TXT", 2);
    FileTable table(files);
    TextWriter& writer = table.openForWriting("OUT.TXT", 3);
    for (int number = 1; number <= kLinesInABlock + 1; ++number) {
      EXPECT_NO_THROW(writer.writeLine(testLine(number)));
    }
    EXPECT_TRUE(contentsOf(files, "OUT.TXT") ==
                testLines(kLinesInABlock + 1).substr(0, kWriteBlock));
    files.interruptWriting("OUT.TXT", 2);
    EXPECT_NO_THROW(table.closeAll());
    EXPECT_TRUE(contentsOf(files, "OUT.TXT") == testLines(kLinesInABlock + 1));
  }
  {
    MemoryFileSystem files;
    files.add("PRN", "", FileKind::Stream);
    files.interruptWriting("PRN", 1);
    FileTable table(files);
    TextWriter& writer = table.openForWriting("PRN", 3);
    EXPECT_THROW(writer.writeLine("given up"), StopRequested);
    EXPECT_NO_THROW(table.closeAll());
    EXPECT_EQ(contentsOf(files, "PRN"), "");
  }
  clearPendingStopSignal();
  ::signal(SIGTERM, SIG_DFL);
  {
    // Without a stop, the device's write is tried again.
    MemoryFileSystem files;
    files.add("PRN", "", FileKind::Stream);
    files.interruptWriting("PRN", 1);
    FileTable table(files);
    table.openForWriting("PRN", 3).writeLine("again");
    EXPECT_EQ(contentsOf(files, "PRN"), "again\r\n");
  }
}

TEST(TextWriter, SendsEachLineToADeviceAtOnceWithoutCtrlZ) {
  MemoryFileSystem files;
  files.add("PRN", "", FileKind::Stream);
  FileTable table(files);
  TextWriter& writer = table.openForWriting("PRN", 3);
  writer.writeLine(
      "A\x1A"
      "B");
  EXPECT_EQ(visible(contentsOf(files, "PRN")), "AB\\r\\n");
  writer.writeLine(std::string(600, 'x'));
  EXPECT_EQ(contentsOf(files, "PRN"), "AB\r\n" + std::string(600, 'x') + "\r\n");
  EXPECT_EQ(files.writeCalls("PRN"), 2);
  table.closeAll();
  EXPECT_EQ(files.writeCalls("PRN"), 2);
}

TEST(TextWriter, RefusesATextLongerThanAnyLine) {
  MemoryFileSystem files;
  FileTable table(files);
  TextWriter& writer = table.openForWriting("OUT.TXT", 3);
  EXPECT_NO_THROW(writer.writeLine(std::string(32767, 'x')));
  const std::optional<RunError> failure =
      failureOf([&] { writer.writeLine(std::string(32768, 'x')); });
  EXPECT_EQ(failureAt(failure),
            failureAt(ErrorNumber::IllegalFunctionCall, FailingOperation::WriteLine, 3));
}

// The file a writer of `name`, of `kind`, leaves after `fillerLines` test lines, what `write`
// writes, and a last line "after".
std::string writtenAfterFiller(const std::string& name, FileKind kind, int fillerLines,
                               const std::function<void(TextWriter&)>& write,
                               bool lineFeedOnly = false) {
  MemoryFileSystem files;
  files.add(name, "", kind);
  FileTable table(files);
  TextWriter& writer = table.openForWriting(name, 3);
  if (lineFeedOnly) {
    writer.endLinesWithLineFeed();
  }
  for (int line = 0; line < fillerLines; ++line) {
    writer.writeLine(testLine(1));
  }
  write(writer);
  writer.writeLine("after");
  table.closeAll();
  return contentsOf(files, name);
}

// A line written in parts must come out as the joined text written whole: in the waiting block,
// across the end of a block, on a device, and at the longest-line limit, which counts the
// source length given, not the parts.
TEST(TextWriter, WritesALineInPartsAsItsJoinedText) {
  const std::string filler = testLine(1);
  struct Case {
    const char* what;
    std::string name;
    FileKind kind;
    int fillerLines;  // lines written whole before the joined one
  };
  const Case cases[] = {
      {"in the block", "OUT.TXT", FileKind::Disk, 3},
      // 88 bytes of the block are left, fewer than the line takes.
      {"across the end of the block", "OUT.TXT", FileKind::Disk, kLinesInABlock},
      {"on a device", "PRN", FileKind::Stream, 2},
  };
  // Ctrl-Z, which a device does not get, in one of the parts.
  const std::string tail = std::string(99, 'z') + "\x1A";
  const std::size_t length = 8 + tail.size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string written[2] = {
        writtenAfterFiller(
            c.name, c.kind, c.fillerLines,
            [&](TextWriter& writer) { writer.writeLine("title (" + tail + ")", length); }),
        writtenAfterFiller(c.name, c.kind, c.fillerLines, [&](TextWriter& writer) {
          writer.writeJoinedLine({"title", " (", "", tail, ")"}, length);
        })};
    EXPECT_EQ(visible(written[1]), visible(written[0]));
    const std::string shownTail = c.kind == FileKind::Disk ? tail : tail.substr(0, tail.size() - 1);
    EXPECT_TRUE(written[1].ends_with(filler + "\r\ntitle (" + shownTail + ")\r\nafter\r\n"))
        << visible(written[1].substr(written[1].size() - 300));
  }

  MemoryFileSystem files;
  FileTable table(files);
  TextWriter& writer = table.openForWriting("OUT.TXT", 3);
  EXPECT_NO_THROW(writer.writeJoinedLine({"a", "b"}, 32767));
  const std::optional<RunError> failure = failureOf([&] {
    writer.writeJoinedLine({"a", "b"}, 32768);
  });
  EXPECT_EQ(failureAt(failure),
            failureAt(ErrorNumber::IllegalFunctionCall, FailingOperation::WriteLine, 3));
  table.closeAll();
  EXPECT_EQ(contentsOf(files, "OUT.TXT"), "ab\r\n");
}

// A run of empty lines is the bytes of that many empty lines, wherever it falls: inside the
// block, across its end, longer than one copy takes, on a device, and with LF line ends.
TEST(TextWriter, WritesARunOfEmptyLinesAsThatManyEmptyLines) {
  const std::string filler = testLine(1);
  struct Case {
    const char* what;
    std::string name;
    FileKind kind;
    int fillerLines;  // lines written before the run
    std::size_t count;
    bool lineFeedOnly;
  };
  const Case cases[] = {
      {"none", "OUT.TXT", FileKind::Disk, 3, 0, false},
      {"in the block", "OUT.TXT", FileKind::Disk, 3, 17, false},
      // 88 bytes of the block are left: the run of 50 bytes fits, the one of 100 does not.
      {"up to the end of the block", "OUT.TXT", FileKind::Disk, kLinesInABlock, 25, false},
      {"across the end of the block", "OUT.TXT", FileKind::Disk, kLinesInABlock, 50, false},
      {"more than one copy", "OUT.TXT", FileKind::Disk, 1, 21, false},
      {"line feeds alone", "OUT.TXT", FileKind::Disk, 2, 20, true},
      {"on a device", "PRN", FileKind::Stream, 2, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string written[2] = {
        writtenAfterFiller(
            c.name, c.kind, c.fillerLines,
            [&](TextWriter& writer) {
              for (std::size_t line = 0; line < c.count; ++line) {
                writer.writeLine("");
              }
            },
            c.lineFeedOnly),
        writtenAfterFiller(
            c.name, c.kind, c.fillerLines,
            [&](TextWriter& writer) { writer.writeEmptyLines(c.count); }, c.lineFeedOnly)};
    EXPECT_EQ(visible(written[1]), visible(written[0]));
    const std::string lineEnd = c.lineFeedOnly ? "\n" : "\r\n";
    std::string expectedEnd = filler + lineEnd;
    for (std::size_t line = 0; line < c.count; ++line) {
      expectedEnd += lineEnd;
    }
    expectedEnd += "after" + lineEnd;
    EXPECT_TRUE(written[1].ends_with(expectedEnd))
        << visible(written[1].substr(written[1].size() - 300));
  }

  // A closed writer refuses the run as it refuses a line.
  MemoryFileSystem files;
  FileTable table(files);
  TextWriter& writer = table.openForWriting("OUT.TXT", 3);
  table.closeAll();
  EXPECT_EQ(failureAt(failureOf([&] { writer.writeEmptyLines(2); })),
            failureAt(ErrorNumber::BadFileNameOrNumber, FailingOperation::WriteLine, 3));
}

}  // namespace
}  // namespace wadroll

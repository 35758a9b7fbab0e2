#include "text/text_reader.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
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

// Every line of `bytes` as a reader returns them, checking on the way that atEnd is false
// before each line and true after the last one, and that reading on raises 62 and leaves atEnd
// true.
std::vector<std::string> readAll(MemoryFileSystem& files, std::string_view bytes,
                                 std::size_t pieceSize, FileKind kind = FileKind::Disk) {
  files.add("IN.TXT", bytes, kind);
  files.setReadPieceSize(pieceSize);
  FileTable table(files);
  TextReader& reader = table.openForReading("IN.TXT", 1);
  std::vector<std::string> lines;
  while (!reader.atEnd()) {
    lines.emplace_back(reader.readLine());
  }
  for (int again = 0; again < 2; ++again) {
    const std::optional<RunError> past = failureOf([&] { reader.readLine(); });
    EXPECT_EQ(numberOf(past), numberOf(ErrorNumber::InputPastEndOfFile))
        << "reading past the end of " << visible(bytes);
    EXPECT_TRUE(reader.atEnd());
  }
  table.closeAll();
  return lines;
}

struct LineCase {
  std::string bytes;
  std::vector<std::string> lines;
};

const std::string kCtrlZ = "\x1A";
const std::string kZero(1, '\0');

// CR LF, a lone CR and a lone LF each end a line; zero bytes are dropped; a disk file ends at
// its first Ctrl-Z.
const LineCase kLineCases[] = {
    {"A\r\nB\r\n", {"A", "B"}},
    {"A\r\nB", {"A", "B"}},
    {"A\r\n\r\n", {"A", ""}},
    {"A\rB", {"A", "B"}},
    {"A\nB\n", {"A", "B"}},        // a lone LF ends a line too, as POSIX files have it
    {"A\n\rB\r", {"A", "", "B"}},  // LF CR is two line ends; only CR LF makes one
    {"A\r\n\rB", {"A", "", "B"}},  // the LF belongs to the first line end
    {"A\r\n" + kCtrlZ + "B\r\n", {"A"}},
    {"", {}},
    {kCtrlZ + "A\r\n", {}},
    {"A" + kZero + "B\r\n", {"AB"}},
    {"A\r", {"A"}},
    {"\r\n", {""}},
    {"\n\n", {"", ""}},
    {"A\nB\r\nC\rD", {"A", "B", "C", "D"}},
    {"A" + kCtrlZ, {"A"}},
    {kZero + kZero + "\r\n" + kZero, {"", ""}},
    {"\x80\xFF\t \r\n", {"\x80\xFF\t "}},
};

TEST(TextReader, ReadsEveryLineEndAndEndMarkWithAnyPieceSize) {
  for (const std::size_t piece : {0, 1, 2, 3, 512}) {
    for (const LineCase& c : kLineCases) {
      MemoryFileSystem files;
      const std::vector<std::string> lines = readAll(files, c.bytes, piece);
      std::string shown;
      for (const std::string& line : lines) {
        shown += "[" + visible(line) + "]";
      }
      std::string wanted;
      for (const std::string& line : c.lines) {
        wanted += "[" + visible(line) + "]";
      }
      EXPECT_EQ(shown, wanted) << "bytes " << visible(c.bytes) << ", pieces of " << piece;
    }
  }
}

// Lines "t" enough to put what comes before them far from the end of the data, where the reader
// takes lines in place from the flags of whole groups of 64 bytes.
std::string shortLines() {
  std::string lines;
  while (lines.size() < 100) {
    lines += "t\r\n";
  }
  return lines;
}

// The same line ends and end marks after a line that puts them at every place of a group of 64
// bytes, with lines after them, so that they lie where the reader takes lines in place: read as
// from a medium that hands out one byte at a time, which the reader must take byte by byte.
TEST(TextReader, ReadsEveryLineEndInPlaceAsByteByByte) {
  const std::string tail = shortLines();
  for (const LineCase& c : kLineCases) {
    for (std::size_t shift = 0; shift <= 64; ++shift) {
      const std::string bytes = std::string(shift, 'p') + "\r\n" + c.bytes + tail;
      MemoryFileSystem inPlace;
      MemoryFileSystem byteByByte;
      EXPECT_EQ(readAll(inPlace, bytes, 0), readAll(byteByByte, bytes, 1))
          << "bytes " << visible(c.bytes) << " after " << shift;
    }
  }
}

TEST(TextReader, ReturnsLongLinesWholeUpToTheLongest) {
  for (const FileKind kind : {FileKind::Disk, FileKind::Stream}) {
    for (const std::size_t length : {600, 32766}) {
      MemoryFileSystem files;
      std::string line;
      for (std::size_t i = 0; i < length; ++i) {
        line.push_back(static_cast<char>('a' + i % 26));
      }
      const std::vector<std::string> lines = readAll(files, line + "\r\nB\r\n", 0, kind);
      ASSERT_EQ(lines.size(), 2u) << length;
      EXPECT_EQ(lines[0], line) << length;
      EXPECT_EQ(lines[1], "B");
    }
  }
}

TEST(TextReader, RefusesALineLongerThanTheLongest) {
  for (const FileKind kind : {FileKind::Disk, FileKind::Stream}) {
    MemoryFileSystem files;
    files.add("LONG.TXT", std::string(32767, 'x') + "\r\n", kind);
    FileTable table(files);
    TextReader& reader = table.openForReading("LONG.TXT", 2);
    const std::optional<RunError> failure = failureOf([&] { reader.readLine(); });
    EXPECT_EQ(failureAt(failure),
              failureAt(ErrorNumber::IllegalFunctionCall, FailingOperation::ReadLine, 2));
  }
}

// A file whose line end CR LF straddles byte `boundary`: the CR is its byte boundary - 1.
std::string fileWithLineEndAcross(std::size_t boundary, std::vector<std::string>& lines) {
  std::string bytes;
  while (bytes.size() + 1000 + 2 < boundary) {
    lines.emplace_back(1000, static_cast<char>('a' + lines.size() % 26));
    bytes += lines.back() + "\r\n";
  }
  lines.emplace_back(boundary - 1 - bytes.size(), 'z');
  bytes += lines.back() + "\r\n";
  lines.emplace_back("LAST");
  bytes += "LAST\r\n";
  return bytes;
}

TEST(TextReader, KeepsALineEndThatStraddlesABlockBoundaryWhole) {
  // 512: the block a reader on a slow medium may get; 65536: the reader's own block.
  for (const std::size_t boundary : {512, 65536}) {
    for (const std::size_t piece : {0, 512}) {
      std::vector<std::string> wanted;
      const std::string bytes = fileWithLineEndAcross(boundary, wanted);
      ASSERT_EQ(bytes[boundary - 1], '\r');
      ASSERT_EQ(bytes[boundary], '\n');
      MemoryFileSystem files;
      EXPECT_EQ(readAll(files, bytes, piece), wanted)
          << "boundary " << boundary << ", pieces of " << piece;
    }
  }
}

TEST(TextReader, ReadsADeviceWithoutEndMarkOrReadAhead) {
  MemoryFileSystem files;
  files.add("COM", "A" + kCtrlZ + "B\rC\r\nD\nE" + kZero + "\r", FileKind::Stream);
  FileTable table(files);
  TextReader& reader = table.openForReading("COM", 1);
  EXPECT_EQ(reader.readLine(), "A" + kCtrlZ + "B");
  // Nothing beyond the carriage return was taken: a device is not waited on for a line feed.
  EXPECT_EQ(files.bytesRead("COM"), 4u);
  EXPECT_EQ(reader.readLine(), "C");
  EXPECT_EQ(files.bytesRead("COM"), 6u);
  // The line feed that follows that carriage return is dropped once it comes.
  EXPECT_EQ(reader.readLine(), "D");
  EXPECT_EQ(files.bytesRead("COM"), 9u);
  EXPECT_FALSE(reader.atEnd());
  EXPECT_EQ(reader.readLine(), "E");
  EXPECT_TRUE(reader.atEnd());
}

// Ctrl-Z ends the data of a disk file and of a pipe (a list fed through /dev/stdin, say), but is
// data on a character device. A pipe is still read a byte at a time: nothing after the mark is
// taken from it.
TEST(TextReader, CtrlZEndsAPipeAsADiskFileButNotACharacterDevice) {
  const struct {
    FileKind kind;
    std::vector<std::string> lines;
    std::size_t bytesRead;
  } cases[] = {
      {FileKind::Disk, {"A"}, 7},
      {FileKind::Pipe, {"A"}, 4},
      {FileKind::Stream, {"A", kCtrlZ + "B"}, 7},
      {FileKind::Terminal, {"A", kCtrlZ + "B"}, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    MemoryFileSystem files;
    files.add("IN", "A\r\n" + kCtrlZ + "B\r\n", c.kind);
    FileTable table(files);
    TextReader& reader = table.openForReading("IN", 1);
    std::vector<std::string> lines;
    do {
      lines.emplace_back(reader.readLine());
    } while (!reader.atEnd());
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(files.bytesRead("IN"), c.bytesRead);
    EXPECT_EQ(numberOf(failureOf([&] { reader.readLine(); })),
              numberOf(ErrorNumber::InputPastEndOfFile));
  }
}

// Zero bytes are dropped wherever they come from, and the longest line counts only the bytes
// kept: the same bytes make the same line, or the same failure, from a disk file, a pipe and a
// character device.
TEST(TextReader, CountsOnlyTheKeptBytesAgainstTheLongestLineOnEveryKindOfFile) {
  std::string longest;
  while (longest.size() < kLongestLine) {
    longest += "I ";
  }
  longest.resize(kLongestLine);
  // The longest line with two zero bytes after each of its bytes, three times as long.
  std::string interleaved;
  for (const char byte : longest) {
    interleaved += byte;
    interleaved += kZero;
    interleaved += kZero;
  }
  const struct {
    const char* what;
    std::string bytes;
    std::optional<std::string> line;  // none: raises 5
  } cases[] = {
      {"51 bytes and 32,716 zero bytes", std::string(51, 'd') + std::string(32716, '\0') + "\r",
       std::string(51, 'd')},
      {"zero bytes only, 40,000 of them", std::string(40000, '\0') + "\r", ""},
      {"the longest line, two zero bytes after each byte", interleaved + "\r", longest},
      {"one byte more, among zero bytes", interleaved + "I\r", std::nullopt},
      {"the longest line and 40,000 zero bytes", longest + std::string(40000, '\0') + "\r",
       longest},
  };
  for (const auto& c : cases) {
    for (const FileKind kind : {FileKind::Disk, FileKind::Pipe, FileKind::Stream}) {
      SCOPED_TRACE(std::string(c.what) + ", kind " + std::to_string(static_cast<int>(kind)));
      MemoryFileSystem files;
      files.add("FILE", c.bytes, kind);
      FileTable table(files);
      TextReader& reader = table.openForReading("FILE", 1);
      std::string line;
      const std::optional<RunError> failure = failureOf([&] { line = reader.readLine(); });
      if (c.line) {
        EXPECT_EQ(numberOf(failure), "none");
        EXPECT_EQ(line, *c.line);
      } else {
        EXPECT_EQ(numberOf(failure), numberOf(ErrorNumber::IllegalFunctionCall));
      }
    }
  }
}

// A device may give endless lines, none of them over-long: a channel can bound what one
// opening takes from a device, but not from a disk file or a terminal.
TEST(TextReader, BoundsTheDataADeviceGivesOnALimitedChannel) {
  const std::string threeLines = "AB\r\nCD\r\nEF\r\n";
  for (FileKind kind : {FileKind::Stream, FileKind::Disk, FileKind::Terminal}) {
    MemoryFileSystem files;
    files.add("DEV", threeLines + "GH\r\n", kind);
    FileTable table(files);
    table.limitDeviceData(2, threeLines.size() + 1);
    for (int opening = 1; opening <= 2; ++opening) {
      SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)) + ", opening " +
                   std::to_string(opening));
      table.close(2);
      TextReader& reader = table.openForReading("DEV", 2);
      std::vector<std::string> lines;
      const std::optional<RunError> failure = failureOf([&] {
        while (!reader.atEnd()) {
          lines.emplace_back(reader.readLine());
        }
      });
      if (kind == FileKind::Stream) {
        // The G is the last byte the bound lets through; the H is one too many.
        EXPECT_EQ(failureAt(failure),
                  failureAt(ErrorNumber::DeviceIoError, FailingOperation::ReadLine, 2));
        EXPECT_EQ(lines, (std::vector<std::string>{"AB", "CD", "EF"}));
        EXPECT_FALSE(reader.isOpen());
      } else {
        EXPECT_EQ(failureAt(failure), "none");
        EXPECT_EQ(lines, (std::vector<std::string>{"AB", "CD", "EF", "GH"}));
      }
    }
    // Other channels are not bound.
    TextReader& other = table.openForReading("DEV", 1);
    for (int line = 0; line < 4; ++line) {
      EXPECT_NO_THROW(other.readLine());
    }
  }
}

// A stop that arrived between two reads of a device is noticed before the next read, which
// could wait for ever; a disk file is read on, and the stop is noticed between entries.
TEST(TextReader, AStopIsNoticedBeforeADeviceIsReadAgain) {
  installStopHandlers();
  for (FileKind kind : {FileKind::Stream, FileKind::Disk}) {
    MemoryFileSystem files;
    files.add("IN", "A\rB\r", kind);
    FileTable table(files);
    TextReader& reader = table.openForReading("IN", 1);
    EXPECT_EQ(reader.readLine(), "A");
    ::raise(SIGTERM);
    if (kind == FileKind::Stream) {
      EXPECT_THROW(reader.readLine(), StopRequested);
      EXPECT_EQ(files.bytesRead("IN"), 2u);
    } else {
      EXPECT_EQ(reader.readLine(), "B");
    }
    clearPendingStopSignal();
  }
  ::signal(SIGTERM, SIG_DFL);
}

struct ReadFaultCase {
  IoFault fault;
  FileKind kind;
  ErrorNumber number;
};

TEST(TextReader, ClosesTheFileAndRaisesOnAReadFailure) {
  const ReadFaultCase cases[] = {
      {IoFault::Locked, FileKind::Disk, ErrorNumber::PermissionDenied},
      {IoFault::AccessDenied, FileKind::Disk, ErrorNumber::PathFileAccessError},
      {IoFault::Failed, FileKind::Disk, ErrorNumber::PathFileAccessError},
      {IoFault::Failed, FileKind::Stream, ErrorNumber::DeviceIoError},
  };
  for (const ReadFaultCase& c : cases) {
    MemoryFileSystem files;
    files.add("IN.TXT", "A\r\nB\r\n", c.kind);
    files.failReading("IN.TXT", 3, c.fault);
    FileTable table(files);
    TextReader& reader = table.openForReading("IN.TXT", 4);
    EXPECT_EQ(reader.readLine(), "A");
    const std::optional<RunError> failure = failureOf([&] { reader.readLine(); });
    EXPECT_EQ(failureAt(failure), failureAt(c.number, FailingOperation::ReadLine, 4))
        << static_cast<int>(c.fault);
    EXPECT_FALSE(reader.isOpen());
    // The channel is free again.
    EXPECT_EQ(table.openForReading("IN.TXT", 4).readLine(), "A");
  }
}

TEST(TextReader, TellsAFailureOfTheEndTestByItsOperation) {
  MemoryFileSystem files;
  files.add("IN.TXT", "A\r\nB\r\n");
  files.failReading("IN.TXT", 0, IoFault::Locked);
  FileTable table(files);
  TextReader& reader = table.openForReading("IN.TXT", 7);
  const std::optional<RunError> failure = failureOf([&] { reader.atEnd(); });
  EXPECT_EQ(failureAt(failure),
            failureAt(ErrorNumber::PermissionDenied, FailingOperation::TestForEnd, 7));
}

// Reads `bytes` to the end as a reader that wants only the lines beginning with K does: every
// line is passed over when readLineSkipping may, or else handed out. Gives the lines handed out,
// each in brackets, and then the failure that ended the reading, if any.
std::string readSkippingAllButK(std::string_view bytes, std::size_t pieceSize) {
  MemoryFileSystem files;
  files.add("IN.TXT", bytes);
  files.setReadPieceSize(pieceSize);
  FileTable table(files);
  TextReader& reader = table.openForReading("IN.TXT", 2);
  std::string shown;
  const std::optional<RunError> failure = failureOf([&] {
    while (!reader.atEnd()) {
      const std::string_view line =
          reader.readLineSkipping([](char first) { return first != 'K'; });
      shown += "[" + visible(line) + "]";
    }
  });
  return failure ? shown + " " + failureAt(failure) : shown;
}

// The lines of `handedOut` (as readSkippingAllButK writes them) that begin with K.
std::string linesBeginningWithK(const std::string& handedOut) {
  std::string kept;
  for (std::size_t at = handedOut.find("[K"); at != std::string::npos;
       at = handedOut.find("[K", at + 1)) {
    kept += handedOut.substr(at, handedOut.find(']', at) + 1 - at);
  }
  return kept;
}

// Passed over are the lines ruled out that lie whole in the buffer with a byte after them that
// is not the end mark; a line that holds a zero byte, comes before an end mark or the buffer's
// end, or is too long is left to readLine, which fails on the last where reading one by one does.
TEST(TextReader, SkipsOnlyLinesItRulesOutThatLieWholeInTheBuffer) {
  struct SkipCase {
    std::string bytes;
    std::size_t pieceSize;
    std::string handedOut;
  };
  const std::string longLine(32767, 'x');
  const std::string longestLine(32766, 'x');
  const std::string tail = shortLines();
  // Lines of `length` bytes with a tab in every 50, so that every group of 64 they cover holds a
  // low byte that ends no line.
  const auto tabbedLine = [](std::size_t length) {
    std::string line;
    while (line.size() < length) {
      line += std::string(49, 'x') + "\t";
    }
    line.resize(length);
    return line;
  };
  const SkipCase cases[] = {
      {"a\r\nb\r\nKc\r\nd\nKe\rf\r\n", 0, "[Kc][Ke][f]"},
      {"a\r\n\r\n\n\rKb\r\nc", 0, "[Kb][c]"},
      {"a\r\nb\r\nc" + kZero + "d\r\ne\r\nKf\r\n", 0, "[cd][Kf]"},
      {"a\r\nb\r\nc\r\n" + kCtrlZ + "d\r\n", 0, "[c]"},
      {"a\r\nb\r\n", 3, "[a][b]"},  // every line is the first of its block or ends it
      {"ab\r\ncd\r\nef\r\n", 4, "[ab][cd][ef]"},
      {"a\r\n" + std::string(100, 'b') + "\r\nKc\r\nd\r\n", 0, "[Kc][d]"},
      {"a\r\n" + longestLine + "\r\nKc\r\nd\r\n", 0, "[Kc][d]"},
      {"a\r\n" + longLine + "\r\nKc\r\n", 0, " 5 Illegal function call at 0302"},
      // The same far from the block's end, where the search tells line ends from the flags of
      // whole groups of 64 bytes, the first beginning at the first line, and keeps a group's
      // flags from one line handed out to the next; each ends with the tail's last line.
      {"a\r\nb\r\nc" + kZero + "d\r\ne\r\nKf\r\n" + tail, 0, "[cd][Kf][t]"},
      {"a\r\nb\r\nc\r\n" + kCtrlZ + "d\r\n" + tail, 0, "[c]"},
      {"Ka\r\nKb\r\nc\r\n\n\rKd\r\n" + tail, 0, "[Ka][Kb][Kd][t]"},
      {"a\t\r\nKb\t\r\nc\x01\r\n" + tail, 0, "[Kb\\x09][t]"},
      // A zero byte after a line handed out in place: the next line is read byte by byte, and
      // the one after it is found anew.
      {"Ka\r\nb" + kZero + "c\r\nKd\r\n" + tail, 0, "[Ka][bc][Kd][t]"},
      // The CR of a CR LF as the last byte of the first group, the LF the first of the next.
      {"a\r\n" + std::string(60, 'b') + "\r\nKc\r\n" + tail, 0, "[Kc][t]"},
      {"a\r\nK" + std::string(59, 'b') + "\r\nKc\r\n" + tail, 0,
       "[K" + std::string(59, 'b') + "][Kc][t]"},
      // A lone CR there; that CR LF followed by an empty line; a CR LF just before the group's
      // end, and just after it; lines that cover one group whole, and hundreds of them.
      {"a\r\n" + std::string(60, 'b') + "\rKc\r\n" + tail, 0, "[Kc][t]"},
      {"a\r\n" + std::string(60, 'b') + "\r\n\r\nKc\r\n" + tail, 0, "[Kc][t]"},
      {"a\r\n" + std::string(59, 'b') + "\r\nKc\r\n" + tail, 0, "[Kc][t]"},
      {"a\r\n" + std::string(61, 'b') + "\r\nKc\r\n" + tail, 0, "[Kc][t]"},
      {"a\r\n" + std::string(200, 'b') + "\r\nKc\r\n" + tail, 0, "[Kc][t]"},
      {"a\r\n" + longestLine + "\r\nKc\r\n" + tail, 0, "[Kc][t]"},
      {"a\r\n" + longLine + "\r\nKc\r\n" + tail, 0, " 5 Illegal function call at 0302"},
      // The same with a tab in every 50 bytes of the line.
      {"a\r\n" + tabbedLine(kLongestLine) + "\r\nKc\r\n" + tail, 0, "[Kc][t]"},
      {"a\r\n" + tabbedLine(kLongestLine + 1) + "\r\nKc\r\n" + tail, 0,
       " 5 Illegal function call at 0302"},
      // A line whose CR LF ends the block, in the group that ends one byte after the CR.
      {"a\r\n" + std::string(124, 'b') + "\r\nKc\r\nd\r\n", 129,
       "[" + std::string(124, 'b') + "][Kc][d]"},
  };
  for (const SkipCase& c : cases) {
    EXPECT_EQ(readSkippingAllButK(c.bytes, c.pieceSize), c.handedOut)
        << "bytes " << visible(c.bytes.substr(0, 60)) << ", pieces of " << c.pieceSize;
  }
}

// Whatever the line ends, zero bytes, end marks and read sizes, skipping hands out every line
// that begins with K as reading line by line gives it, and passes over nothing else that matters.
TEST(TextReader, SkippingLeavesEveryWantedLineAsReadingOneByOne) {
  const std::string pieces[] = {"K1", "x", "", "Kxyz", "\r", "\n", "\r\n", kZero, "\t", "K"};
  std::uint32_t seed = 5;
  for (int file = 0; file < 300; ++file) {
    std::string bytes;
    for (int i = 0; i < file % 40; ++i) {
      seed = seed * 1664525 + 1013904223;
      bytes += pieces[(seed >> 24) % std::size(pieces)];
      if ((seed >> 16) % 97 == 0) {
        bytes += kCtrlZ;
      }
      if ((seed >> 8) % 61 == 0) {
        bytes += std::string(70, 'y');  // a line that crosses a group of 64 bytes
      }
    }
    for (const std::size_t piece : {0, 1, 5, 64}) {
      MemoryFileSystem files;
      std::string oneByOne;
      for (const std::string& line : readAll(files, bytes, piece)) {
        oneByOne += "[" + visible(line) + "]";
      }
      EXPECT_EQ(linesBeginningWithK(readSkippingAllButK(bytes, piece)),
                linesBeginningWithK(oneByOne))
          << "bytes " << visible(bytes) << ", pieces of " << piece;
    }
  }
}

}  // namespace
}  // namespace wadroll

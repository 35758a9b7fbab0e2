/*
 * Provokes one failure per case on an in-memory file system and compares the whole note that
 * failureNote makes of it. The failure tells the channel and the operation, and the file table
 * turns these into a name and a list line. So each note is made from the same table that the
 * failing calls used, after they have thrown.
 */
#include "text/failure_note.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/failures.h"
#include "support/temp_dir.h"
#include "platform/testing/memory_file_system.h"

namespace wadroll {
namespace {

using testing::failureOf;
using testing::visible;

constexpr int kList = 1;
constexpr int kDescription = 2;
constexpr int kOutput = 3;

// What each failure's note names, for failures met the way a listing run meets them: the list
// on channel 1, description files on channel 2 named by list lines, the output on channel 3.
TEST(FailureNote, NamesTheFileAsTheListOrTheCommandLineGaveIt) {
  const struct {
    const char* what;
    std::function<void(MemoryFileSystem&, FileTable&)> fail;
    std::string note;
  } cases[] = {
      {"a missing list file",
       [](MemoryFileSystem&, FileTable& table) { table.openForReading("MISSING.LST", kList); },
       "wadroll: MISSING.LST: File not found\n"},
      {"a missing description file",
       [](MemoryFileSystem&, FileTable& table) {
         // The list line is given before the open, so that an open that fails already has it for
         // the note; the list file above has none, and its note no bracket.
         table.nameFromListLine(kDescription, 3);
         table.openForReading("WADS\\GONE.TXT", kDescription);
       },
       "wadroll: WADS\\GONE.TXT (list line 3): File not found\n"},
      {"a description file read past its end",
       [](MemoryFileSystem& files, FileTable& table) {
         files.add("EMPTY.TXT", "");
         table.nameFromListLine(kDescription, 1);
         table.openForReading("EMPTY.TXT", kDescription).readLine();
       },
       "wadroll: EMPTY.TXT (list line 1): Input past end of file\n"},
      {"an empty output name",
       [](MemoryFileSystem&, FileTable& table) { table.openForWriting("", kOutput); },
       "wadroll: '': Bad file name or number\n"},
      {"control bytes in a list line",
       [](MemoryFileSystem&, FileTable& table) {
         table.nameFromListLine(kDescription, 7);
         // Escape (27) and tab (9) are below 32 and become '?', while the "[2J" after the escape
         // is printable and stays.
         table.openForReading("A\x1b[2JB\tC", kDescription);
       },
       "wadroll: A?[2JB?C (list line 7): Bad file name\n"},
      {"the output file full, during an entry",
       [](MemoryFileSystem& files, FileTable& table) {
         files.add("KEEP.TXT", "x\r\n");
         files.failWriting("OUT.TXT", 0, IoFault::DiskFull);
         TextWriter& output = table.openForWriting("OUT.TXT", kOutput);
         table.nameFromListLine(kDescription, 2);
         table.openForReading("KEEP.TXT", kDescription);
         // A line counts as 1000 bytes and two for its end. The loop stops only once the total is
         // above kWriteBlock, so the writes cannot all wait in one block.
         for (std::size_t written = 0; written <= kWriteBlock; written += 1002) {
           output.writeLine(std::string(1000, 'x'));
         }
       },
       "wadroll: OUT.TXT: Disk full\n"},
      {"a listing line too long for the output, during an entry",
       [](MemoryFileSystem& files, FileTable& table) {
         files.add("KEEP.TXT", "x\r\n");
         TextWriter& output = table.openForWriting("OUT.TXT", kOutput);
         table.nameFromListLine(kDescription, 2);
         table.openForReading("KEEP.TXT", kDescription);
         // The entry is named even with its file closed: a line too long goes by the entry being
         // listed, not by the output's channel.
         table.close(kDescription);
         output.writeLine(std::string(kLongestWrittenLine + 1, 'x'));
       },
       "wadroll: KEEP.TXT (list line 2): Illegal function call\n"},
      {"no file at all",
       [](MemoryFileSystem&, FileTable&) {
         // Thrown without a channel, so the note has no name part.
         throw RunError(ErrorNumber::IllegalFunctionCall, FailingOperation::Locate);
       },
       "wadroll: Illegal function call\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new table for each case, so that no name or list line is left from the one before.
    MemoryFileSystem files;
    FileTable table(files);
    const std::optional<RunError> failure = failureOf([&] { c.fail(files, table); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(visible(failureNote(*failure, table)), visible(c.note));
  }
}

}  // namespace
}  // namespace wadroll

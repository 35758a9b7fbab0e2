#include "classic/listing/lint_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "classic/listing/listing_run.h"
#include "support/description_files.h"
#include "support/failures.h"
#include "support/temp_dir.h"
#include "platform/testing/memory_file_system.h"

namespace wadroll {
namespace {

using testing::crlfLines;
using testing::failureAt;
using testing::failureOf;
using testing::kCastleKeep;
using testing::labelled;
using testing::visible;

struct Outcome {
  bool clean = false;
  std::string failure = "none";  // as failureAt writes it
  std::string report;            // the report file, or "<missing>"
};

Outcome lintWith(MemoryFileSystem& files) {
  FileTable table(files);
  Outcome outcome;
  outcome.failure =
      failureAt(failureOf([&] { outcome.clean = runLint(table, files, "LIST.LST", "LINT.TXT"); }));
  table.closeAll();
  outcome.report = files.contents("LINT.TXT").value_or("<missing>");
  return outcome;
}

TEST(LintRun, ReportsEveryFileOfTheListAndGoesOnPastOneThatCannotBeRead) {
  MemoryFileSystem files;
  files.add("KEEP.TXT", kCastleKeep);
  files.add("MAP.TXT", crlfLines({"Title\t: Map", "Map #\t: MAP01"}));
  files.add("LIST.LST", "KEEP.TXT\r\nNOPE.TXT\r\n\r\nMAP.TXT\r\nKYBD:\r\n");
  const Outcome outcome = lintWith(files);
  EXPECT_FALSE(outcome.clean);
  EXPECT_EQ(outcome.failure, "none");
  const std::string missing = "neither reading finds the ";
  EXPECT_EQ(visible(outcome.report),
            visible("LIST.LST:2:1: NOPE.TXT: cannot be read: File not found (error 53) "
                    "[unreadable]\n"
                    "LIST.LST:3:1: : cannot be read: Bad file name or number (error 52) "
                    "[unreadable]\n"
                    "MAP.TXT:1:1: File name: " +
                    missing +
                    "file name [missing]\n"
                    "MAP.TXT:1:1: Single player: " +
                    missing +
                    "single player answer [missing]\n"
                    "MAP.TXT:1:1: Cooperative: " +
                    missing +
                    "cooperative answer [missing]\n"
                    "MAP.TXT:1:1: Deathmatch: " +
                    missing +
                    "deathmatch answer [missing]\n"
                    "MAP.TXT:1:1: New sounds: " +
                    missing +
                    "new sounds answer [missing]\n"
                    "MAP.TXT:1:1: New graphics: " +
                    missing +
                    "new graphics answer [missing]\n"
                    "MAP.TXT:1:1: New music: " +
                    missing +
                    "new music answer [missing]\n"
                    "MAP.TXT:1:1: Description: " +
                    missing +
                    "description [missing]\n"
                    "MAP.TXT:1:9: Title: the value starts in byte 9 (column 11 once tabs are "
                    "expanded); the classic reading takes nothing, the loose one \"Map\" "
                    "[differs]\n"
                    "MAP.TXT:2:9: Map #: only the loose reading finds the episode (\"MAP01\"); "
                    "the classic reading never sees this label and shows \"-\" [loose-only]\n"
                    "LIST.LST:5:1: KYBD:: names a device, not a file [unreadable]\n"
                    "5 files listed, 2 read, 1 clean; 13 problems\n"));
}

TEST(LintRun, AListOfCleanFilesGivesOnlyTheCount) {
  MemoryFileSystem files;
  files.add("KEEP.TXT", kCastleKeep);
  files.add("LIST.LST", "KEEP.TXT\r\nKEEP.TXT");
  const Outcome outcome = lintWith(files);
  EXPECT_TRUE(outcome.clean);
  EXPECT_EQ(visible(outcome.report), "2 files listed, 2 read, 2 clean; no problems\\n");
}

// The note on bytes above 127 comes from the caller, which may know the file's code page.
TEST(LintRun, TheCallerSaysWhatBytesAbove127Are) {
  MemoryFileSystem files;
  files.add("KEEP.TXT", testing::keepWith(1, {labelled("Title",
                                                       "Castle K\x82"
                                                       "ep")}));
  files.add("LIST.LST", "KEEP.TXT");
  FileTable table(files);
  EXPECT_FALSE(runLint(table, files, "LIST.LST", "LINT.TXT",
                       [](std::string_view bytes, const FileReadings&) {
                         return "a note on " + std::to_string(bytes.size()) + " bytes";
                       }));
  table.closeAll();
  EXPECT_EQ(visible(files.contents("LINT.TXT").value_or("<missing>")),
            visible("KEEP.TXT:1:35: Text: 1 byte above 127, the first here (0x82), which a "
                    "listing copies unchanged; a note on " +
                    std::to_string(kCastleKeep.size()) +
                    " bytes [high-bytes]\n1 file listed, 1 read, 0 clean; 1 problem\n"));
}

// A line too long for the line reader ends whichever reading gets to it; the report names it
// at its line and column with the rest of what the file's bytes show, and counts the file read.
TEST(LintRun, ALineTooLongIsReportedWithTheFileOtherFindings) {
  const std::string longLine(40000, 'x');
  const std::string tooLong =
      "this line holds 40000 bytes, more than the 32766 a line may hold; a reading that gets to "
      "it fails with \"Illegal function call\" (error 5), which ends a listing [long-line]";
  const struct {
    const char* what;
    std::string file;
    std::string report;
  } cases[] = {
      {"the second line, which both readings get to",
       crlfLines({labelled("Title",
                           "Castle K\x82"
                           "ep"),
                  longLine, std::string("Author\0", 7), "x", longLine}) +
           "\x1anotes",
       "LONG.TXT:1:35: Text: 1 byte above 127, the first here (0x82), which a listing copies "
       "unchanged; they are not valid UTF-8, so they are in a DOS or Windows code page "
       "[high-bytes]\n"
       "LONG.TXT:2:32767: Text: " +
           tooLong +
           "\n"
           "LONG.TXT:3:7: Text: 1 zero byte, the first here; the classic reading drops them "
           "[zero-bytes]\n"
           "LONG.TXT:5:32767: Text: " +
           tooLong +
           "\n"
           "LONG.TXT:6:1: Text: a Ctrl-Z (byte 26) ends the file here for both readings; the 5 "
           "bytes after it are never read [early-end]\n"
           "1 file listed, 1 read, 0 clean; 5 problems\n"},
      {"a line that only the loose reading gets to, looking for a label the file lacks",
       testing::keepWith(1, {labelled("Titles", "Castle Keep")}) + longLine + "\r\n",
       "LONG.TXT:13:32767: Text: " + tooLong + "\n1 file listed, 1 read, 0 clean; 1 problem\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    files.add("LONG.TXT", c.file);
    files.add("LIST.LST", "LONG.TXT\r\n");
    const Outcome outcome = lintWith(files);
    EXPECT_EQ(outcome.failure, "none");
    EXPECT_EQ(visible(outcome.report), visible(c.report));
  }
}

// A list line holding control bytes or bytes of a code page is shown as the report shows a
// file's text: escaped, and as UTF-8.
TEST(LintRun, ListLinesAreShownEscapedAsUtf8) {
  MemoryFileSystem files;
  files.add("LIST.LST", "\x1b]0;owned\x07\x0c\x84.TXT\r\n");
  const Outcome outcome = lintWith(files);
  EXPECT_EQ(visible(outcome.report),
            visible("LIST.LST:1:1: \\x1B]0;owned\\x07\\x0C\xe2\x80\x9e.TXT: cannot be read: Bad "
                    "file name (error 64) [unreadable]\n1 file listed, 0 read, 0 clean; 1 "
                    "problem\n"));
}

// A listing ends at the first list line that names no readable file, but the report goes on, so
// a list that is a pipe or a device is cut off as a description file of that kind is: the run
// ends with "Device I/O error" once it has given 1 MiB.
TEST(LintRun, AListFromADeviceEndsAfterAMebibyte) {
  std::string names;
  while (names.size() < (std::size_t{3} << 19)) {
    names += "NONE.TXT\r\n";
  }
  MemoryFileSystem files;
  files.add("LIST.LST", names, FileKind::Stream);
  const Outcome outcome = lintWith(files);
  EXPECT_EQ(outcome.failure,
            failureAt(ErrorNumber::DeviceIoError, FailingOperation::ReadLine, kListChannel));
  const std::string unreadable =
      ": NONE.TXT: cannot be read: File not found (error 53) [unreadable]\n";
  EXPECT_TRUE(outcome.report.ends_with(unreadable)) << outcome.report.substr(0, 200);
  const std::size_t lines =
      static_cast<std::size_t>(std::count(outcome.report.begin(), outcome.report.end(), '\n'));
  EXPECT_GT(lines, (std::size_t{1} << 20) / 10 - 64);
  EXPECT_LE(lines, (std::size_t{1} << 20) / 10);
}

// The list's and the report's own failures end the run as a listing's do: the list is opened
// first, so a missing list leaves the report unwritten.
TEST(LintRun, FailuresOfTheListAndTheReportEndTheRun) {
  const struct {
    const char* what;
    const char* list;  // the list file, or nullptr for none
    bool reportRefused;
    std::string failure;
    std::string report;
  } cases[] = {
      {"no list file", nullptr, false,
       failureAt(ErrorNumber::FileNotFound, FailingOperation::OpenForReading, 1), "<missing>"},
      {"an empty list file", "", false,
       failureAt(ErrorNumber::InputPastEndOfFile, FailingOperation::ReadLine, 1), ""},
      {"a report that cannot be opened", "KEEP.TXT\r\n", true,
       failureAt(ErrorNumber::PathFileAccessError, FailingOperation::OpenForWriting, 3),
       "<missing>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    files.add("KEEP.TXT", kCastleKeep);
    if (c.list != nullptr) {
      files.add("LIST.LST", c.list);
    }
    if (c.reportRefused) {
      files.failOpening("LINT.TXT", IoFault::AccessDenied);
    }
    const Outcome outcome = lintWith(files);
    EXPECT_EQ(outcome.failure, c.failure);
    EXPECT_EQ(visible(outcome.report), visible(c.report));
  }
}

}  // namespace
}  // namespace wadroll

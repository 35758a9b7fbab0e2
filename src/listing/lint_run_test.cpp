/*
 * Runs the lint over files held in memory and compares the complete report text, so wording, order
 * and counts are all pinned. Most tests go through lintWith, which turns a run into an Outcome
 * whether it finishes or throws. The test of the caller's note calls runLint directly, because
 * lintWith has no way to pass one.
 */
#include "listing/lint_run.h"

#include <gtest/gtest.h>

#include <string>

#include "support/description_files.h"
#include "support/failures.h"
#include "support/temp_dir.h"
#include "testing/memory_file_system.h"

namespace wadroll {
namespace {

using testing::crlfLines;
using testing::failureAt;
using testing::failureOf;
using testing::kCastleKeep;
using testing::labelled;
using testing::visible;

// `clean` keeps its false when runLint throws, since the assignment is never reached; `failure`
// tells a run that found problems from one that broke off.
struct Outcome {
  bool clean = false;
  std::string failure = "none";  // as failureAt writes it
  std::string report;            // the report file, or "<missing>"
};

// The list must already be in `files` as LIST.LST, unless its absence is what the test is about. A
// thrown failure is captured as text, so the report can be inspected after a broken run too.
Outcome lintWith(MemoryFileSystem& files) {
  FileTable table(files);
  Outcome outcome;
  outcome.failure =
      failureAt(failureOf([&] { outcome.clean = runLint(table, files, "LIST.LST", "LINT.TXT"); }));
  // A run that threw never reached its own closes, so the table is closed here before the report
  // is read back.
  table.closeAll();
  outcome.report = files.contents("LINT.TXT").value_or("<missing>");
  return outcome;
}

TEST(LintRun, ReportsEveryFileOfTheListAndGoesOnPastOneThatCannotBeRead) {
  MemoryFileSystem files;
  files.add("KEEP.TXT", kCastleKeep);
  files.add("MAP.TXT", crlfLines({"Title\t: Map", "Map #\t: MAP01"}));
  // The five lines are a file without problems, a missing file, an empty name, a file with only
  // two labels and a device. A good file comes after two bad ones to show that the run goes on.
  files.add("LIST.LST", "KEEP.TXT\r\nNOPE.TXT\r\n\r\nMAP.TXT\r\nKYBD:\r\n");
  const Outcome outcome = lintWith(files);
  EXPECT_FALSE(outcome.clean);
  EXPECT_EQ(outcome.failure, "none");
  const std::string missing = "neither reading finds the ";
  // Problems follow list order, and KEEP.TXT adds no line. In "Title, tab, colon, space, Map" the
  // value is at byte 9; the tab moves the colon from column 7 to 9, which puts the value in column
  // 11. The total of 13 is three unreadable lines plus ten findings for MAP.TXT, and only two of
  // the five files count as read.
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
  // The last name has no line end and still counts as a line. The repeated name is linted and
  // counted twice, as duplicates are not merged.
  files.add("LIST.LST", "KEEP.TXT\r\nKEEP.TXT");
  const Outcome outcome = lintWith(files);
  EXPECT_TRUE(outcome.clean);
  EXPECT_EQ(visible(outcome.report), "2 files listed, 2 read, 2 clean; no problems\\n");
}

// The note on bytes above 127 comes from the caller, which may know the file's code page.
TEST(LintRun, TheCallerSaysWhatBytesAbove127Are) {
  MemoryFileSystem files;
  // The literal is split after the escape because "e" is a hex digit: written in one piece, \x82
  // and the "e" after it would be taken as a single, longer escape.
  files.add("KEEP.TXT", testing::keepWith(1, {labelled("Title",
                                                       "Castle K\x82"
                                                       "ep")}));
  files.add("LIST.LST", "KEEP.TXT");
  FileTable table(files);
  EXPECT_FALSE(runLint(table, files, "LIST.LST", "LINT.TXT",
                       [](std::string_view bytes, const FileReadings&) {
                         // Returning the size shows that the callback is given the whole file. The
                         // expected text uses kCastleKeep.size(), so the replacement title line
                         // has to keep the length of the original.
                         return "a note on " + std::to_string(bytes.size()) + " bytes";
                       }));
  table.closeAll();
  EXPECT_EQ(visible(files.contents("LINT.TXT").value_or("<missing>")),
            visible("KEEP.TXT:1:35: Text: 1 byte above 127, the first here (0x82), which a "
                    "listing copies unchanged; a note on " +
                    std::to_string(kCastleKeep.size()) +
                    " bytes [high-bytes]\n1 file listed, 1 read, 0 clean; 1 problem\n"));
}

// The list's and the report's own failures end the run as a listing's do: the list is opened
// first, so a missing list leaves the report unwritten.
TEST(LintRun, FailuresOfTheListAndTheReportEndTheRun) {
  // An empty list differs from a missing one: the report has been opened by the time the first
  // readLine fails, so it exists but is empty, not "<missing>". The last number in each failure is
  // the channel, 1 for the list and 3 for the report.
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
    // Present in every case, so that no failure can come from the description file.
    files.add("KEEP.TXT", kCastleKeep);
    if (c.list != nullptr) {
      files.add("LIST.LST", c.list);
    }
    // The refusal is set for the report's name alone, so the list opens normally and the failure
    // arises on channel 3.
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

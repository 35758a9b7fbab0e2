/*
 * Runs runCatalogue() from end to end against files, archives and streams held in memory. Each
 * test sets up a CatalogueRunner, calls it with a request, and checks the status, the two streams
 * and the files left behind. Together they cover skipped files, sorting, the terminal summary, the
 * choice of format, and the old output surviving a failure or a stop.
 */
#include "catalogue/catalogue_run.h"

#include <gtest/gtest.h>

#include <csignal>

#include "support/description_files.h"
#include "testing/memory_archives.h"
#include "testing/memory_collection_files.h"
#include "testing/memory_streams.h"
#include "textio/stop_signals.h"

namespace wadroll {
namespace {

using testing::kCastleKeep;
using testing::labelled;

const std::string kMines = testing::crlfLines(
    {labelled("Title", "Old Mines"), labelled("Author", "Bo"), labelled("Filename", "MINES.WAD")});

struct Outcome {
  int status;
  std::string output;
  std::string errors;
};

// The world of one run, filled with two description files, a text that is none, and three files
// that cannot be read. A test may add files or change the streams before the call.
struct CatalogueRunner {
  MemoryCollectionFiles files;
  MemoryArchives archives;
  MemoryStandardOutput output;
  // Not a terminal, so the run writes no summary and a clean run leaves this stream empty.
  MemoryStandardError errors{false};

  CatalogueRunner() {
    files.add("keep.txt", kCastleKeep);
    files.add("mines.txt", kMines);
    files.add("readme.txt", "Nothing here: at all\n");
    files.addProblem("locked.txt", ReadProblem::NotAllowed, "Permission denied");
    // The reason is left empty here and for big.txt because the run puts its own words in place of
    // it.
    files.addProblem("fifo.txt", ReadProblem::NotAFile, "");
    files.addProblem("big.txt", ReadProblem::TooLarge, "");
  }

  Outcome operator()(CatalogueRequest request) {
    CatalogueWorld world{files, archives, output, errors};
    const int status = runCatalogue(request, world);
    return {status, output.bytes(), errors.bytes()};
  }
};

TEST(CatalogueRun, ListsWhatItCanAndSaysWhatItCannot) {
  CatalogueRunner run;
  // nowhere.txt was never added. big.txt is first tried as an archive, and only when that fails is
  // it reported as too large. The notes come in the order of the paths.
  const Outcome outcome = run({.paths = {"mines.txt", "locked.txt", "nowhere.txt", "fifo.txt",
                                         "big.txt", "readme.txt", "keep.txt"}});
  EXPECT_EQ(outcome.status, kSomeSkipped);
  EXPECT_EQ(outcome.errors,
            "wadroll: locked.txt: Permission denied\n"
            "wadroll: nowhere.txt: No such file or directory\n"
            "wadroll: fifo.txt: not a regular file: a device or a pipe is not read\n"
            "wadroll: big.txt: larger than 1 MiB, too large for a description file\n"
            "wadroll: readme.txt: not a description file: fewer than two of the template's "
            "labels\n");
  const auto mines = outcome.output.find("Old Mines");
  const auto keep = outcome.output.find("Castle Keep");
  ASSERT_NE(mines, std::string::npos) << outcome.output;
  ASSERT_NE(keep, std::string::npos) << outcome.output;
  // Without a sort key the records keep the order of the paths, although Castle Keep would come
  // first by title.
  EXPECT_LT(mines, keep);
}

TEST(CatalogueRun, WhenEveryFileIsListedTheStatusIsZero) {
  CatalogueRunner run;
  const Outcome outcome = run({.paths = {"keep.txt", "mines.txt"}, .sort = SortKey::Title});
  EXPECT_EQ(outcome.status, kAllListed);
  EXPECT_EQ(outcome.errors, "");
  EXPECT_LT(outcome.output.find("Castle Keep"), outcome.output.find("Old Mines"));
}

TEST(CatalogueRun, AtATerminalTheRunEndsWithASummary) {
  CatalogueRunner run;
  // A terminal gets the summary after the notes. It has no "from" part, as the paths lead to no
  // folder or list.
  run.errors = MemoryStandardError(true);
  const Outcome outcome = run({.paths = {"keep.txt", "locked.txt", "mines.txt"}});
  EXPECT_EQ(outcome.errors,
            "wadroll: locked.txt: Permission denied\n"
            "2 add-ons listed; 1 file skipped\n");
}

// Fails the output at each of its three steps: opening the replacement, writing to it, and putting
// it in place. The record is far smaller than an output block, so the write happens at the final
// flush, still before the commit.
TEST(CatalogueRun, TheOldOutputStaysUntilTheNewOneIsWhole) {
  using FailAt = MemoryCollectionFiles::FailAt;
  const struct {
    FailAt failAt;
    const char* error;
  } cases[] = {
      {FailAt::Begin, "wadroll: out.htm: No such file or directory; the old file is left as it was\n"},
      {FailAt::Write, "wadroll: out.htm: No space left on device; the old file is left as it was\n"},
      {FailAt::Commit, "wadroll: out.htm: Input/output error; the old file is left as it was\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    CatalogueRunner run;
    run.files.add("out.htm", "yesterday");
    run.files.failOutput(c.failAt);
    const Outcome outcome = run({.paths = {"keep.txt"}, .output = "out.htm"});
    EXPECT_EQ(outcome.status, kOutputFailed);
    EXPECT_EQ(outcome.errors, c.error);
    EXPECT_EQ(*run.files.contents("out.htm"), "yesterday");
    // The unfinished replacement must be gone too, not just left uncommitted.
    EXPECT_EQ(run.files.pendingOutputs(), 0);
  }
  CatalogueRunner run;
  run.files.add("out.htm", "yesterday");
  const Outcome outcome = run({.paths = {"keep.txt"}, .output = "out.htm"});
  EXPECT_EQ(outcome.status, kAllListed);
  EXPECT_EQ(outcome.output, "");
  EXPECT_NE(run.files.contents("out.htm")->find("<!DOCTYPE html>"), std::string::npos);
}

TEST(CatalogueRun, AStopLeavesTheOldOutput) {
  CatalogueRunner run;
  run.files.add("out.txt", "yesterday");
  // The signal is already pending when the run starts, so it stops at the first file found, before
  // anything is committed.
  recordStopSignal(SIGTERM);
  const Outcome outcome = run({.paths = {"keep.txt"}, .output = "out.txt"});
  // The pending signal lives outside the runner, so leaving it set would stop the runs of later
  // tests as well.
  clearPendingStopSignal();
  EXPECT_EQ(outcome.status, 128 + SIGTERM);
  EXPECT_EQ(*run.files.contents("out.txt"), "yesterday");
  EXPECT_EQ(run.files.pendingOutputs(), 0);
}

TEST(CatalogueRun, TheFormatComesFromTheOptionOrTheName) {
  CatalogueRunner run;
  EXPECT_EQ(run({.paths = {"keep.txt"}, .output = "out.json"}).status, kAllListed);
  EXPECT_EQ(run.files.contents("out.json")->front(), '[');
  // The ending .dat tells no format, but with --format given the name is not asked.
  EXPECT_EQ(run({.paths = {"keep.txt"}, .output = "out.dat", .format = "csv"}).status, kAllListed);
  EXPECT_EQ(run.files.contents("out.dat")->substr(0, 6), "title,");
  CatalogueRunner unknown;
  const Outcome outcome = unknown({.paths = {"keep.txt"}, .output = "out.doc"});
  EXPECT_EQ(outcome.status, kUsageError);
  EXPECT_EQ(outcome.errors,
            "wadroll: out.doc: the name does not tell the format; add --format (text, html, "
            "json, jsonl, csv)\n");
  // The format is settled before the output is opened, so a usage error creates no file.
  EXPECT_EQ(unknown.files.contents("out.doc"), nullptr);
}

}  // namespace
}  // namespace wadroll

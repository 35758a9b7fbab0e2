#include "modern/catalogue/catalogue_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <new>
#include <thread>

#include "support/archive_fixtures.h"
#include "support/description_files.h"
#include "support/real_collection_files.h"
#include "support/temp_dir.h"
#include "support/memory_archives.h"
#include "platform/testing/memory_collection_files.h"
#include "platform/testing/memory_streams.h"
#include "modern/catalogue/stoppable_files.h"
#include "platform/stop_signals.h"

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

struct CatalogueRunner {
  MemoryCollectionFiles files;
  MemoryArchives archives;
  MemoryStandardOutput output;
  MemoryStandardError errors{false};

  CatalogueRunner() {
    files.add("keep.txt", kCastleKeep);
    files.add("mines.txt", kMines);
    files.add("readme.txt", "Nothing here: at all\n");
    files.addProblem("locked.txt", ReadProblem::NotAllowed, "Permission denied");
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
  run.errors = MemoryStandardError(true);
  const Outcome outcome = run({.paths = {"keep.txt", "locked.txt", "mines.txt"}});
  EXPECT_EQ(outcome.errors,
            "wadroll: locked.txt: Permission denied\n"
            "2 add-ons listed; 1 file skipped\n");
}

// A failure says the old file is kept only where there was one.
TEST(CatalogueRun, TheOldOutputStaysUntilTheNewOneIsWhole) {
  using FailAt = MemoryCollectionFiles::FailAt;
  const struct {
    FailAt failAt;
    bool old;
    const char* error;
  } cases[] = {
      {FailAt::Begin, true,
       "wadroll: out.htm: No such file or directory; the old file is left as it was\n"},
      {FailAt::Write, true,
       "wadroll: out.htm: No space left on device; the old file is left as it was\n"},
      {FailAt::Commit, true,
       "wadroll: out.htm: Input/output error; the old file is left as it was\n"},
      {FailAt::Begin, false, "wadroll: out.htm: No such file or directory\n"},
      {FailAt::Write, false, "wadroll: out.htm: No space left on device\n"},
      {FailAt::Commit, false, "wadroll: out.htm: Input/output error\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    CatalogueRunner run;
    if (c.old) {
      run.files.add("out.htm", "yesterday");
    }
    run.files.failOutput(c.failAt);
    const Outcome outcome = run({.paths = {"keep.txt"}, .output = "out.htm"});
    EXPECT_EQ(outcome.status, kOutputFailed);
    EXPECT_EQ(outcome.errors, c.error);
    if (c.old) {
      EXPECT_EQ(*run.files.contents("out.htm"), "yesterday");
    } else {
      EXPECT_EQ(run.files.contents("out.htm"), nullptr);
    }
    EXPECT_EQ(run.files.pendingOutputs(), 0);
  }
  CatalogueRunner run;
  run.files.add("out.htm", "yesterday");
  const Outcome outcome = run({.paths = {"keep.txt"}, .output = "out.htm"});
  EXPECT_EQ(outcome.status, kAllListed);
  EXPECT_EQ(outcome.output, "");
  EXPECT_NE(run.files.contents("out.htm")->find("<!DOCTYPE html>"), std::string::npos);
}

// A mistyped folder or a list that is gone leaves nothing to list: the old catalogue is kept,
// and so is an empty standard output. A path that can be read, even one that gives no record,
// makes a catalogue.
TEST(CatalogueRun, WhenNoPathCanBeReadNothingIsWritten) {
  const struct {
    std::vector<std::string> paths;
    int status;
    const char* errors;
  } cases[] = {
      {{"Dowloads"}, kUsageError,
       "wadroll: Dowloads: No such file or directory\n"
       "wadroll: none of the paths can be read; out.htm is left as it was\n"},
      {{"nowhere.txt", "locked.txt", "fifo.txt", "@gone.lst", "gone.zip"}, kUsageError,
       "wadroll: nowhere.txt: No such file or directory\n"
       "wadroll: locked.txt: Permission denied\n"
       "wadroll: fifo.txt: not a regular file: a device or a pipe is not read\n"
       "wadroll: gone.lst: No such file or directory\n"
       "wadroll: gone.zip: No such file or directory\n"
       "wadroll: none of the paths can be read; out.htm is left as it was\n"},
      {{"nowhere.txt", "readme.txt"}, kSomeSkipped,
       "wadroll: nowhere.txt: No such file or directory\n"
       "wadroll: readme.txt: not a description file: fewer than two of the template's labels\n"},
      {{"big.txt", "nowhere.txt"}, kSomeSkipped,
       "wadroll: big.txt: larger than 1 MiB, too large for a description file\n"
       "wadroll: nowhere.txt: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paths.front());
    CatalogueRunner run;
    run.files.add("out.htm", "yesterday");
    const Outcome outcome = run({.paths = c.paths, .output = "out.htm"});
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.errors, c.errors);
    EXPECT_EQ(*run.files.contents("out.htm") == "yesterday", c.status == kUsageError);
    EXPECT_EQ(run.files.pendingOutputs(), 0);
  }
  // Nor is an output that was not there before, nor an empty standard output.
  for (const char* output : {"new.htm", "-"}) {
    SCOPED_TRACE(output);
    CatalogueRunner run;
    const Outcome outcome = run({.paths = {"Dowloads"}, .output = output, .format = "html"});
    EXPECT_EQ(outcome.status, kUsageError);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(outcome.errors,
              "wadroll: Dowloads: No such file or directory\n"
              "wadroll: none of the paths can be read\n");
    EXPECT_EQ(run.files.contents("new.htm"), nullptr);
    EXPECT_EQ(run.files.pendingOutputs(), 0);
  }
}

// A catalogue this program wrote reads as the template, field labels and all; it is never
// listed as an add-on, in any of its formats.
TEST(CatalogueRun, ItsOwnCataloguesAreNotListed) {
  for (const char* earlier : {"old.txt", "old.htm", "old.json", "old.jsonl", "old.csv"}) {
    SCOPED_TRACE(earlier);
    CatalogueRunner run;
    ASSERT_EQ(run({.paths = {"keep.txt", "mines.txt"}, .output = earlier}).status, kAllListed);
    const Outcome outcome = run({.paths = {earlier, "keep.txt"}, .format = "jsonl"});
    EXPECT_EQ(outcome.status, kSomeSkipped);
    EXPECT_EQ(outcome.errors, "wadroll: " + std::string(earlier) +
                                  ": not a description file: written by wadroll\n");
    EXPECT_EQ(outcome.output.find("Old Mines"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("Castle Keep"), std::string::npos);
  }
}

// The run's own output, by whatever path it is reached, is never read: its old contents are on
// their way out. Named on the command line, it is refused before anything is written.
TEST(CatalogueRun, TheOutputOfTheRunIsNeverReadAsAnAddOn) {
  const testing::TempDir dir;
  dir.write("maps/keep.txt", kCastleKeep);
  dir.write("maps/out.txt", kMines);
  dir.write("maps/wads.lst", "keep.txt\nout.txt\n../maps/out.txt\n");
  RealCollectionFiles files;
  MemoryArchives archives;
  MemoryStandardOutput output;
  MemoryStandardError errors{false};
  CatalogueWorld world{files, archives, output, errors};
  const std::string list = "@" + dir.at("maps/wads.lst");
  // A list naming a description file as the output: the description would be lost.
  EXPECT_EQ(runCatalogue({.paths = {list}, .output = dir.at("maps/./out.txt")}, world),
            kUsageError);
  EXPECT_EQ(errors.bytes(), "wadroll: " + dir.at("maps/./out.txt") +
                                ": is one of the files listed as well; write the catalogue to "
                                "another file; the old file is left as it was\n");
  EXPECT_EQ(dir.read("maps/out.txt"), kMines);
  // An earlier catalogue there is passed over and replaced, however the list spells it.
  dir.write("maps/wads.lst", "keep.txt\n../maps/cat.txt\ncat.txt\n");
  MemoryStandardError twice{false};
  CatalogueWorld second{files, archives, output, twice};
  for (int run = 0; run < 2; ++run) {
    // Skipped each time: missing at first, then the output of this run.
    EXPECT_EQ(runCatalogue({.paths = {list}, .output = dir.at("maps/./cat.txt")}, second),
              kSomeSkipped);
  }
  EXPECT_NE(twice.bytes().find("cat.txt: the output of this run, not read\n"), std::string::npos)
      << twice.bytes();
  EXPECT_NE(dir.read("maps/cat.txt").find("Castle Keep"), std::string::npos);

  const std::string before = dir.read("maps/keep.txt");
  MemoryStandardError refused{false};
  CatalogueWorld again{files, archives, output, refused};
  EXPECT_EQ(runCatalogue({.paths = {dir.at("maps/keep.txt")},
                          .output = dir.at("maps/../maps/keep.txt")},
                         again),
            kUsageError);
  EXPECT_EQ(refused.bytes(), "wadroll: " + dir.at("maps/keep.txt") +
                                 ": is the output as well; write the catalogue to another file\n");
  EXPECT_EQ(dir.read("maps/keep.txt"), before);
}

// A path given, or a list, that is the output under another name, through a symbolic or a
// hard link, would be replaced by the catalogue: the run is refused before an output is begun.
TEST(CatalogueRun, APathThatIsTheOutputUnderAnyNameIsRefused) {
  const struct {
    std::vector<std::string> paths;
    const char* output;
    const char* refused;  // the path named on standard error
  } cases[] = {
      {{"mines.txt", "link.txt"}, "keep.txt", "link.txt"},
      {{"keep.txt"}, "link.txt", "keep.txt"},
      {{"mines.txt", "other.txt"}, "keep.txt", "other.txt"},
      {{"keep.txt", "@wads.lst"}, "wads.lst", "wads.lst"},
      {{"@lists/../wads.lst"}, "list-link.lst", "lists/../wads.lst"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused);
    CatalogueRunner run;
    run.files.addLink("link.txt", "keep.txt");
    run.files.addHardLink("other.txt", "keep.txt");
    run.files.add("wads.lst", "mines.txt\n");
    run.files.addLink("list-link.lst", "wads.lst");
    run.files.addFolder("lists");
    run.files.failOutput(MemoryCollectionFiles::FailAt::Begin);  // no output may be begun
    const std::string before = *run.files.contents(c.output);
    const Outcome outcome = run({.paths = c.paths, .output = c.output, .format = "text"});
    EXPECT_EQ(outcome.status, kUsageError);
    EXPECT_EQ(outcome.errors, "wadroll: " + std::string(c.refused) +
                                  ": is the output as well; write the catalogue to another file\n");
    EXPECT_EQ(*run.files.contents(c.output), before);
  }
}

// The output named through a symbolic link replaces the file the link names, and the link
// stays; a file this user may not write is not replaced at all; one with other hard links is,
// and they keep the old contents, which the run says.
TEST(CatalogueRun, TheOutputIsTheFileItsNameLeadsTo) {
  CatalogueRunner run;
  run.files.add("t.htm", "yesterday");
  run.files.addLink("link.htm", "t.htm");
  Outcome outcome = run({.paths = {"keep.txt"}, .output = "link.htm"});
  EXPECT_EQ(outcome.status, kAllListed);
  EXPECT_EQ(outcome.errors, "");
  EXPECT_TRUE(run.files.status("link.htm").link);
  EXPECT_NE(run.files.contents("t.htm")->find("Castle Keep"), std::string::npos);

  for (const char* output : {"kept.htm", "kept-link.htm"}) {
    CatalogueRunner kept;
    kept.files.add("kept.htm", "yesterday");
    kept.files.setReadOnly("kept.htm");
    kept.files.addLink("kept-link.htm", "kept.htm");
    outcome = kept({.paths = {"keep.txt"}, .output = output});
    EXPECT_EQ(outcome.status, kOutputFailed);
    EXPECT_EQ(outcome.errors, "wadroll: " + std::string(output) +
                                  ": the file is read-only; the old file is left as it was\n");
    EXPECT_EQ(*kept.files.contents("kept.htm"), "yesterday");
    EXPECT_EQ(kept.files.pendingOutputs(), 0);
  }

  CatalogueRunner linked;
  linked.files.add("out.htm", "yesterday");
  linked.files.addHardLink("also.htm", "out.htm");
  outcome = linked({.paths = {"keep.txt"}, .output = "out.htm"});
  EXPECT_EQ(outcome.status, kAllListed);
  EXPECT_EQ(outcome.errors,
            "wadroll: out.htm: its other names (hard links) still lead to the old file\n");
  EXPECT_NE(linked.files.contents("out.htm")->find("Castle Keep"), std::string::npos);
  EXPECT_EQ(*linked.files.contents("also.htm"), "yesterday");
}

// Files whose reading runs out of memory, on the run's thread or a reader's.
class StarvedFiles : public MemoryCollectionFiles {
 public:
  WholeFile readWhole(const std::string& path, std::size_t most) override {
    if (path.ends_with("mines.txt")) {
      throw std::bad_alloc();
    }
    return MemoryCollectionFiles::readWhole(path, most);
  }
};

// Memory running out anywhere ends the run with one line, the old output as it was and the
// temporary gone.
TEST(CatalogueRun, OutOfMemoryLeavesTheOldOutput) {
  for (const std::size_t readers : {0, 2}) {
    SCOPED_TRACE(readers);
    StarvedFiles files;
    files.add("keep.txt", kCastleKeep);
    files.add("mines.txt", kMines);
    files.add("out.htm", "yesterday");
    MemoryArchives archives;
    MemoryStandardOutput output;
    MemoryStandardError errors{false};
    CatalogueWorld world{files, archives, output, errors};
    EXPECT_EQ(runCatalogue({.paths = {"keep.txt", "mines.txt"}, .output = "out.htm",
                            .readers = readers},
                           world),
              kOutputFailed);
    EXPECT_EQ(errors.bytes(), "wadroll: out of memory; out.htm is left as it was\n");
    EXPECT_EQ(*files.contents("out.htm"), "yesterday");
    EXPECT_EQ(files.pendingOutputs(), 0);
  }
}

// The page links each record by the way from the page's own folder to the current one, which
// the records' paths count from; the way is told by the names alone.
TEST(CatalogueRun, ThePageLinksFromItsOwnFolder) {
  const struct {
    const char* output;
    const char* link;
  } cases[] = {
      {"out.htm", "keep.txt"},
      {"./pages/../out.htm", "keep.txt"},
      {"pages/out.htm", "../keep.txt"},
      {"/home/out.htm", "me/keep.txt"},
      {"/srv/www/wads/out.htm", "../../../home/me/keep.txt"},
      {"/out.htm", "home/me/keep.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    MemoryCollectionFiles files;
    files.setCurrentFolder("/home/me");
    files.add("keep.txt", kCastleKeep);
    MemoryArchives archives;
    MemoryStandardOutput output;
    MemoryStandardError errors{false};
    CatalogueWorld world{files, archives, output, errors};
    ASSERT_EQ(runCatalogue({.paths = {"keep.txt"}, .output = c.output}, world), kAllListed);
    EXPECT_NE(files.contents(c.output)->find("\"h\":\"" + std::string(c.link) + "\""),
              std::string::npos);
  }
}

TEST(CatalogueRun, AStopLeavesTheOldOutput) {
  CatalogueRunner run;
  run.files.add("out.txt", "yesterday");
  recordStopSignal(SIGTERM);
  const Outcome outcome = run({.paths = {"keep.txt"}, .output = "out.txt"});
  clearPendingStopSignal();
  EXPECT_EQ(outcome.status, 128 + SIGTERM);
  EXPECT_EQ(*run.files.contents("out.txt"), "yesterday");
  EXPECT_EQ(run.files.pendingOutputs(), 0);
}

// The collection's files, each read taking a while, with a stop asked for during the 40th read
// (as a signal comes while the readers are busy); counts the reads begun after it.
class SlowFiles final : public CollectionFiles {
 public:
  explicit SlowFiles(CollectionFiles& files) : files_(files) {}
  WholeFile readWhole(const std::string& path, std::size_t most) override {
    if (pendingStopSignal() != 0) {
      ++readsAfterTheStop;
    }
    if (++reads == 40) {
      recordStopSignal(SIGTERM);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return files_.readWhole(path, most);
  }
  WholeFile readPart(const std::string& path, std::uint64_t offset, std::size_t count) override {
    return files_.readPart(path, offset, count);
  }
  std::unique_ptr<Replacement> beginReplacing(const std::string& path) override {
    return files_.beginReplacing(path);
  }
  EntryStatus status(const std::string& path) override { return files_.status(path); }
  FolderListing listFolder(const std::string& path,
                           const std::function<void(const FolderEntry&)>& each) override {
    return files_.listFolder(path, each);
  }
  OpenedForReading openForReading(const std::string& path) override {
    return files_.openForReading(path);
  }
  std::optional<std::string> absolutePath(const std::string& path) override {
    return files_.absolutePath(path);
  }

  std::atomic<int> reads{0};
  std::atomic<int> readsAfterTheStop{0};

 private:
  CollectionFiles& files_;
};

// A stop in the middle of a run over many files, on any number of readers: the readers begin
// no read after it (but those that had looked for a stop already), the run says nothing more of
// the files under way, and ends with the stop's status, the old output as it was and no
// temporary left.
TEST(CatalogueRun, AStopEndsTheRunAtOnceOnEveryReader) {
  for (const std::size_t readers : {0, 1, 4}) {
    SCOPED_TRACE(std::to_string(readers) + " readers");
    MemoryCollectionFiles memory;
    for (int i = 0; i < 300; ++i) {
      memory.add("maps/m" + std::to_string(i) + ".txt", kCastleKeep);
    }
    memory.add("out.txt", "yesterday");
    SlowFiles slow(memory);
    StoppableFiles files(slow);
    MemoryArchives archives;
    MemoryStandardOutput output;
    MemoryStandardError errors{false};
    CatalogueWorld world{files, archives, output, errors};
    const int status =
        runCatalogue({.paths = {"maps"}, .output = "out.txt", .readers = readers}, world);
    clearPendingStopSignal();
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_LE(slow.readsAfterTheStop.load(), static_cast<int>(readers));
    EXPECT_EQ(errors.bytes(), "");
    EXPECT_EQ(*memory.contents("out.txt"), "yesterday");
    EXPECT_EQ(memory.pendingOutputs(), 0);
  }
}

// A folder met again through a link is walked once, and named for a verbose run only: it is
// no file passed over, nor one skipped.
TEST(CatalogueRun, AFolderMetAgainThroughALinkIsAVerboseNote) {
  for (const bool verbose : {false, true}) {
    CatalogueRunner run;
    run.files.add("maps/keep.txt", kCastleKeep);
    run.files.addLink("maps/here", ".");
    const Outcome outcome = run({.paths = {"maps"}, .verbose = verbose});
    EXPECT_EQ(outcome.status, kAllListed);
    EXPECT_EQ(outcome.errors,
              verbose ? "wadroll: maps/here: passed over: a folder already walked, through a link\n"
                      : "");
    EXPECT_EQ(outcome.output.find("Castle Keep"), outcome.output.rfind("Castle Keep"));
  }
}

// Files read on several threads give the bytes of a run that reads them one after the other:
// the same records in the same order, the same lines on standard error in the same places
// among them, the same status, whatever the batches and whichever reader is first.
TEST(CatalogueRun, AnyNumberOfReadersGivesTheSameBytes) {
  const testing::TempDir dir;
  for (int i = 0; i < 150; ++i) {
    const std::string name = "c/d" + std::to_string(i % 4) + "/f" + std::to_string(i);
    switch (i % 6) {
      case 0:
        dir.write(name + ".txt", "Read me first.\nNothing else: none\n");
        break;
      case 1:
        dir.write(name + ".wad", "PWAD");
        // An archive among them, with its description inside, or none.
        dir.write(name + ".zip",
                  testing::zipOf({{"MAP.WAD", "PWAD"},
                                  {i % 4 == 3 ? "map.txt" : "notes.dat",
                                   testing::crlfLines({labelled("Title", "Zip " + std::to_string(i)),
                                                       labelled("Author", "Cy")}),
                                   i % 3 == 0}}));
        break;
      case 2:
        dir.write(name + ".txt", std::string(2 << 20, 'x'));  // too large
        break;
      default:
        dir.write(name + ".txt",
                  testing::crlfLines({labelled("Title", "Map " + std::to_string(i)),
                                      labelled("Author", i % 5 == 0 ? "\xC4nne" : "Bo"),
                                      labelled("Description", std::string(i * 7, 'w'))}));
    }
  }
  dir.write("c/d1/named.txt/inside.txt", "");  // a folder named like a file, named on its own
  dir.write("list.lst", "c/d2\nmissing.txt\n# a comment\nc/d1/named.txt\n");
  const std::vector<std::string> paths = {dir.at("c/d0"), dir.at("nowhere.txt"),
                                          "@" + dir.at("list.lst"), dir.at("c/d1/named.txt"),
                                          dir.at("c/d3")};
  const struct {
    const char* format;
    SortKey sort;
  } requests[] = {{"text", SortKey::Found}, {"json", SortKey::Found}, {"csv", SortKey::Title}};
  for (const auto& r : requests) {
    SCOPED_TRACE(r.format);
    std::vector<Outcome> outcomes;
    for (const std::size_t readers : {0, 1, 2, 4, 7}) {
      RealCollectionFiles files;
      ArchiveFiles archives(files);
      MemoryStandardOutput output;
      MemoryStandardError errors(true);  // the summary too
      CatalogueWorld world{files, archives, output, errors};
      const int status = runCatalogue(
          {.paths = paths, .format = r.format, .sort = r.sort, .verbose = true, .readers = readers},
          world);
      outcomes.push_back({status, output.bytes(), errors.bytes()});
    }
    EXPECT_EQ(outcomes[0].status, kSomeSkipped);
    EXPECT_NE(outcomes[0].output.find("Map 147"), std::string::npos);
    EXPECT_NE(outcomes[0].output.find("Zip 7"), std::string::npos) << outcomes[0].errors;
    EXPECT_NE(outcomes[0].errors.find("f2.txt: larger than 1 MiB"), std::string::npos);
    for (std::size_t i = 1; i < outcomes.size(); ++i) {
      EXPECT_EQ(outcomes[i].status, outcomes[0].status);
      EXPECT_EQ(outcomes[i].output, outcomes[0].output);
      EXPECT_EQ(outcomes[i].errors, outcomes[0].errors);
    }
  }
}

TEST(CatalogueRun, TheFormatComesFromTheOptionOrTheName) {
  CatalogueRunner run;
  EXPECT_EQ(run({.paths = {"keep.txt"}, .output = "out.json"}).status, kAllListed);
  EXPECT_EQ(run.files.contents("out.json")->front(), '[');
  EXPECT_EQ(run({.paths = {"keep.txt"}, .output = "out.dat", .format = "csv"}).status, kAllListed);
  EXPECT_EQ(run.files.contents("out.dat")->substr(0, 6), "title,");
  CatalogueRunner unknown;
  const Outcome outcome = unknown({.paths = {"keep.txt"}, .output = "out.doc"});
  EXPECT_EQ(outcome.status, kUsageError);
  EXPECT_EQ(outcome.errors,
            "wadroll: out.doc: the name does not tell the format; add --format (text, html, "
            "json, jsonl, csv)\n");
  EXPECT_EQ(unknown.files.contents("out.doc"), nullptr);
}

}  // namespace
}  // namespace wadroll

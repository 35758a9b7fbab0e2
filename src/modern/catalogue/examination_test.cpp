#include "modern/catalogue/examination.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/addon_records.h"
#include "support/archive_fixtures.h"
#include "support/description_files.h"
#include "support/written_records.h"
#include "support/memory_archives.h"
#include "platform/testing/memory_collection_files.h"

namespace wadroll {
namespace {

using testing::kCastleKeep;
using testing::labelled;
using testing::zipOf;

const std::string kReadme = "Read me first.\r\nNothing else: none\r\n";
const std::string kMines = testing::crlfLines(
    {labelled("Title", "Old Mines"), labelled("Author", "Bo"), labelled("Filename", "MINES.WAD")});
// A catalogue this program wrote, larger than any description file may be.
const std::string kLargeCatalogue = testing::written(
    OutputFormat::Text,
    {testing::makeAddOn("keep.txt", {{loose::Field::Title, "Keep"},
                                     {loose::Field::Description, std::string(2 << 20, 'w')}})});

// The collection one file is examined in: the same bytes reach both doubles, and only a file
// too large to read whole, or an archive by its name, is to be read through `archives`.
struct Collection {
  MemoryCollectionFiles files;
  MemoryArchives archives;

  Collection() {
    add("keep.txt", kCastleKeep);
    add("readme.txt", kReadme);
    add("mines.zip", zipOf({{"mines.txt", kMines}, {"mines.wad", testing::wadOf({})}}));
    add("notzip.zip", kReadme);
    // A zip under a text's name, read whole: only the collection's files hold it.
    files.add("zipped.txt", zipOf({{"mines.txt", kMines}}));
    // A zip too large to read whole, told by its first bytes.
    add("large.txt", zipOf({{"mines.txt", kMines}, {"mines.wad", std::string(2 << 20, 'x')}}));
    add("huge.txt", std::string(2 << 20, 'x'));
    add("old.txt", kLargeCatalogue);
    add("mines.wad", testing::wadOf({"MAP01", "THINGS"}));
    add("broken.wad", "PWAD");
    files.addProblem("fifo.txt", ReadProblem::NotAFile, "");
    files.addProblem("fifo.zip", ReadProblem::NotAFile, "");
    files.addProblem("locked.zip", ReadProblem::NotAllowed, "Permission denied");
    files.addProblem("locked.txt", ReadProblem::NotAllowed, "Permission denied");
  }
  void add(const std::string& path, const std::string& bytes) {
    files.add(path, bytes);
    archives.add(path, bytes);
  }
};

// A note as "skipped path: message", "warning ...", "passed over ...".
std::vector<std::string> notesOf(const FileOutcome& outcome) {
  std::vector<std::string> notes;
  for (const FileOutcome::Note& said : outcome.notes) {
    const char* kind = said.kind == FileOutcome::Kind::Skipped   ? "skipped "
                       : said.kind == FileOutcome::Kind::Warning ? "warning "
                                                                 : "passed over ";
    notes.push_back(kind + said.path + ": " + said.message);
  }
  return notes;
}

FoundFile walked(std::string path, std::string archive = {}, std::string wad = {}) {
  return {std::move(path), false, std::move(archive), std::move(wad)};
}
FoundFile named(std::string path) { return {std::move(path), true}; }
FoundFile given(std::string path) { return {std::move(path), true, {}, {}, true}; }

TEST(Examination, WhatOneFileGives) {
  const std::string tooLarge = ": larger than 1 MiB, too large for a description file";
  const std::string pipe = ": not a regular file: a device or a pipe is not read";
  const struct {
    const char* label;
    FoundFile file;
    std::vector<std::string> notes;
    std::string title;  // of the record; empty: none
    std::string archive = {};  // the record's archive
    bool givenUnread = false;
    std::string recordPath = {};  // empty: the file's own
  } cases[] = {
      {"a description", walked("keep.txt"), {}, "Castle Keep"},
      {"a readme found in a folder", walked("readme.txt"),
       {"passed over readme.txt: passed over: not a description file"}, ""},
      {"a readme named", named("readme.txt"),
       {"skipped readme.txt: not a description file: fewer than two of the template's labels"},
       ""},
      {"an archive by its name", walked("mines.zip"), {}, "Old Mines", "mines.zip"},
      {"an archive by its first bytes, from the bytes read", walked("zipped.txt"), {},
       "Old Mines", "zipped.txt"},
      {"an archive too large to read whole", walked("large.txt"), {}, "Old Mines", "large.txt"},
      {"a text too large", given("huge.txt"), {"skipped huge.txt" + tooLarge}, ""},
      {"a catalogue too large, found in a folder", walked("old.txt"),
       {"passed over old.txt: passed over: written by wadroll"}, ""},
      {"an archive's name on a text", walked("notzip.zip"),
       {"skipped notzip.zip: not an archive that can be read: Unrecognized archive format"}, ""},
      {"a pipe", given("fifo.txt"), {"skipped fifo.txt" + pipe}, "", {}, true},
      {"a pipe with an archive's name", walked("fifo.zip"), {"skipped fifo.zip" + pipe}, ""},
      {"an archive that cannot be read, given", given("locked.zip"),
       {"skipped locked.zip: Permission denied"}, "", {}, true},
      {"an archive gone, given", given("gone.zip"),
       {"skipped gone.zip: No such file or directory"}, "", {}, true},
      {"a companion archive", walked("keep.txt", "mines.zip"), {}, "Castle Keep", "mines.zip"},
      {"a companion archive of a readme gives the record", walked("readme.txt", "mines.zip"), {},
       "Old Mines", "mines.zip", false, "mines.zip"},
      // A text beside that cannot be read is said so; the add-on is the archive's all the same.
      {"a companion archive beside a text that may not be read", walked("locked.txt", "mines.zip"),
       {"skipped locked.txt: Permission denied"}, "Old Mines", "mines.zip", false, "mines.zip"},
      {"a companion archive beside a pipe", walked("fifo.txt", "mines.zip"),
       {"skipped fifo.txt" + pipe}, "Old Mines", "mines.zip", false, "mines.zip"},
      {"a companion archive beside a text too large", walked("huge.txt", "mines.zip"),
       {"skipped huge.txt" + tooLarge}, "Old Mines", "mines.zip", false, "mines.zip"},
      {"a companion archive that is a pipe", walked("keep.txt", "fifo.zip"),
       {"warning fifo.zip" + pipe}, "Castle Keep"},
      {"a broken WAD beside",
       walked("keep.txt", {}, "broken.wad"),
       {"warning broken.wad: not a WAD: it does not begin with IWAD or PWAD"}, "Castle Keep"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Collection collection;
    const CatalogueRequest request;
    const IsTheOutput none = [](const FoundFile&) { return false; };
    const FileOutcome outcome =
        Examination(collection.files, collection.archives, request, none)(c.file);
    EXPECT_EQ(notesOf(outcome), c.notes);
    EXPECT_EQ(outcome.givenUnread, c.givenUnread);
    ASSERT_EQ(outcome.addOn.has_value(), !c.title.empty()) << ::testing::PrintToString(notesOf(outcome));
    if (outcome.addOn) {
      EXPECT_EQ(outcome.addOn->field(loose::Field::Title), c.title);
      EXPECT_EQ(outcome.addOn->path, c.recordPath.empty() ? c.file.path : c.recordPath);
      EXPECT_EQ(outcome.addOn->archive.path, c.archive);
    }
  }
}

TEST(Examination, TheWadBesideGivesItsMaps) {
  Collection collection;
  const CatalogueRequest request;
  const IsTheOutput none = [](const FoundFile&) { return false; };
  const FileOutcome outcome = Examination(collection.files, collection.archives, request,
                                          none)(walked("keep.txt", "mines.zip", "mines.wad"));
  EXPECT_EQ(notesOf(outcome), std::vector<std::string>{});
  ASSERT_TRUE(outcome.addOn);
  EXPECT_EQ(outcome.addOn->wad, "mines.wad");
  EXPECT_EQ(outcome.addOn->wadMaps, std::vector<std::string>{"MAP01"});
  EXPECT_EQ(outcome.addOn->archive.size,
            collection.files.contents("mines.zip")->size());
}

// The run's own output is never read, whatever it holds; the archive beside it still is.
// The output found among the files is never read: an earlier catalogue, or nothing of the
// collection's, is passed over; an add-on's own file (a description, an archive, a WAD) would be
// replaced by the catalogue, and the outcome says so for the run to stop.
TEST(Examination, TheOutputOfTheRunIsNotRead) {
  Collection collection;
  const CatalogueRequest request;
  const IsTheOutput old = [](const FoundFile& file) { return file.path == "old.txt"; };
  Examination examine(collection.files, collection.archives, request, old);
  EXPECT_EQ(notesOf(examine(walked("old.txt"))),
            std::vector<std::string>{"passed over old.txt: passed over: the output of this run"});
  EXPECT_EQ(notesOf(examine(named("old.txt"))),
            std::vector<std::string>{"skipped old.txt: the output of this run, not read"});
  const FileOutcome beside = examine(walked("old.txt", "mines.zip"));
  ASSERT_TRUE(beside.addOn);
  EXPECT_EQ(beside.addOn->field(loose::Field::Title), "Old Mines");
  EXPECT_FALSE(beside.outputIsTheCollections);
  for (const char* path : {"keep.txt", "mines.zip", "mines.wad"}) {
    const IsTheOutput file = [path](const FoundFile& found) { return found.path == path; };
    const FileOutcome outcome =
        Examination(collection.files, collection.archives, request, file)(named(path));
    EXPECT_TRUE(outcome.outputIsTheCollections) << path;
    EXPECT_FALSE(outcome.addOn) << path;
  }
}

// The texts inside an archive are told as loose files are: a catalogue zipped with the add-on
// reads as the template, and is no description.
TEST(Examination, ACatalogueInsideAnArchiveIsNotItsDescription) {
  Collection collection;
  const std::string catalogue = testing::written(
      OutputFormat::Text, {testing::makeAddOn("x.txt", {{loose::Field::Title, "Elsewhere"},
                                                        {loose::Field::Author, "Cy"}})});
  collection.add("release.zip", zipOf({{"catalogue.txt", catalogue}, {"docs/levels.txt", kMines}}));
  const CatalogueRequest request;
  const IsTheOutput none = [](const FoundFile&) { return false; };
  const FileOutcome outcome =
      Examination(collection.files, collection.archives, request, none)(walked("release.zip"));
  ASSERT_TRUE(outcome.addOn);
  EXPECT_EQ(outcome.addOn->archive.member, "docs/levels.txt");
  EXPECT_EQ(outcome.addOn->field(loose::Field::Title), "Old Mines");
}

}  // namespace
}  // namespace wadroll

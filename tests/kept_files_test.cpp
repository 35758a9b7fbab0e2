// No command line destroys a file: the command lines people type from the modern help, the
// classic form's output given a file of the collection, a mistyped folder, and a catalogue
// written into the folder it lists, each run by the built program on real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/archive_fixtures.h"
#include "support/description_files.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "modern/writers/own_outputs.h"

namespace wadroll {
namespace {

using testing::kCastleKeep;
using testing::labelled;
using testing::TempDir;

const std::string kMines = testing::crlfLines(
    {labelled("Title", "Old Mines"), labelled("Author", "Bo"), labelled("Filename", "MINES.WAD")});

// Every file of the folder and its bytes.
std::map<std::string, std::string> filesOf(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    if (entry.is_regular_file()) {
      files[entry.path().lexically_relative(dir.path()).string()] =
          testing::fileBytes(entry.path().string());
    }
  }
  return files;
}

void writeCollection(const TempDir& dir) {
  dir.write("a.txt", kCastleKeep);
  dir.write("b.txt", kMines);
  dir.write("sunlust.zip", testing::zipOf({{"sunlust.txt", kCastleKeep, true}}));
  dir.write("valiant.zip", testing::zipOf({{"valiant.txt", kMines}}));
  dir.write("KEEP.WAD", testing::wadOf({"MAP01", "THINGS"}));
  dir.write("WADS.LST", "a.txt\r\nb.txt\r\n");
}

// Two description files, two archives or one: the modern form lists them and leaves every file
// as it was. The classic form, with a list first, refuses an archive, a WAD or a description
// file as its output and writes nothing.
TEST(KeptFiles, NoCommandLineWritesOverAFileOfTheCollection) {
  const std::string hint =
      ", not a listing, and is left as it was; name a new output file, or "
      "list it with 'wadroll ";
  const struct {
    std::vector<std::string> words;
    int status;
    std::vector<std::string> listed;  // titles on standard output
    std::string errors;
  } cases[] = {
      {{"a.txt", "b.txt"}, 0, {"Castle Keep", "Old Mines"}, ""},
      {{"sunlust.zip", "valiant.zip"}, 0, {"Castle Keep", "Old Mines"}, ""},
      {{"sunlust.zip"}, 0, {"Castle Keep"}, ""},
      {{"KEEP.WAD"},
       1,
       {},
       "wadroll: KEEP.WAD: not a description file: fewer than two of the "
       "template's labels\n"},
      {{"WADS.LST", "valiant.zip"},
       2,
       {},
       "wadroll: valiant.zip is an archive" + hint + "valiant.zip -o catalogue.txt'\n"},
      {{"WADS.LST", "b.txt", "/HTM"},
       2,
       {},
       "wadroll: b.txt is a description file" + hint + "b.txt -o catalogue.txt'\n"},
      {{"WADS.LST", "KEEP.WAD", "/LINT"},
       2,
       {},
       "wadroll: KEEP.WAD is a WAD" + hint + "KEEP.WAD -o catalogue.txt'\n"},
      // A first word that is no file leaves the classic form, which keeps its output all the same.
      {{"MISSING.ZIP", "valiant.zip"},
       2,
       {},
       "wadroll: valiant.zip is an archive" + hint + "valiant.zip -o catalogue.txt'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words[0] + " " + (c.words.size() > 1 ? c.words[1] : ""));
    TempDir dir;
    writeCollection(dir);
    const auto before = filesOf(dir);
    const auto result = testing::runWadrollIn(dir.path(), c.words);
    EXPECT_EQ(result.exitStatus, c.status);
    EXPECT_EQ(result.errors, c.errors);
    std::size_t at = 0;
    for (const std::string& title : c.listed) {
      at = result.output.find("Title:                 " + title, at);
      EXPECT_NE(at, std::string::npos) << title << "\n" << result.output;
    }
    if (c.listed.empty()) {
      EXPECT_EQ(result.output.find("Title:"), std::string::npos) << result.output;
    }
    EXPECT_TRUE(filesOf(dir) == before);
  }
}

// The classic listings this program wrote may be written over, run after run, in each form; the
// recognition of its own outputs takes each of them for its own.
TEST(KeptFiles, TheClassicFormWritesOverItsOwnListings) {
  TempDir dir;
  writeCollection(dir);
  for (const std::vector<std::string>& words : {std::vector<std::string>{"WADS.LST", "OUT.TXT"},
                                                {"WADS.LST", "OUT.TXT", "/UTF8"},
                                                {"WADS.LST", "OUT.HTM"},
                                                {"WADS.LST", "OUT.HTM", "/UTF8"},
                                                {"WADS.LST", "out.txt", "/TIDY"}}) {
    SCOPED_TRACE(words[1] + (words.size() > 2 ? " " + words[2] : ""));
    for (int run = 0; run < 2; ++run) {
      const auto result = testing::runWadrollIn(dir.path(), words);
      EXPECT_EQ(result.exitStatus, 0) << result.errors;
      EXPECT_EQ(result.errors, "");
    }
    const std::string listing = dir.read(words[1] == "out.txt" ? "OUT.TXT" : words[1]);
    EXPECT_NE(listing.find("Castle Keep"), std::string::npos);
    EXPECT_TRUE(beginsLikeOwnOutput(listing)) << testing::visible(listing.substr(0, 80));
  }
}

// A mistyped folder leaves the good catalogue as it was, and so does a run whose every path
// leads nowhere; one path that can be read is enough to write.
TEST(KeptFiles, AMistypedFolderKeepsTheOldCatalogue) {
  TempDir dir;
  dir.write("Downloads/keep.txt", kCastleKeep);
  ASSERT_EQ(testing::runWadrollIn(dir.path(), {"Downloads", "-o", "good.htm"}).exitStatus, 0);
  const std::string good = dir.read("good.htm");
  auto result = testing::runWadrollIn(dir.path(), {"Dowloads", "-o", "good.htm"});
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(result.errors,
            "wadroll: Dowloads: No such file or directory\n"
            "wadroll: none of the paths can be read; good.htm is left as it was\n");
  EXPECT_EQ(dir.read("good.htm"), good);
  result =
      testing::runWadrollIn(dir.path(), {"Dowloads", "@gone.lst", "gone.zip", "-o", "good.htm"});
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(result.errors,
            "wadroll: Dowloads: No such file or directory\n"
            "wadroll: gone.lst: No such file or directory\n"
            "wadroll: gone.zip: No such file or directory\n"
            "wadroll: none of the paths can be read; good.htm is left as it was\n");
  EXPECT_EQ(dir.read("good.htm"), good);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            2);  // no temporary file left beside it
  dir.write("mines.txt", kMines);
  result = testing::runWadrollIn(dir.path(), {"Dowloads", "mines.txt", "-o", "good.htm"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(dir.read("good.htm").find("Old Mines"), std::string::npos);
}

// A catalogue written inside the folder it lists, in any format, and a classic listing there,
// are not read back as add-ons: the second run lists what the first did.
TEST(KeptFiles, ACatalogueInsideTheListedFolderIsNotListed) {
  TempDir dir;
  dir.write("D2/keep.txt", kCastleKeep);
  dir.write("D2/mines.txt", kMines);
  dir.write("WADS.LST", "D2/keep.txt\r\n");
  ASSERT_EQ(testing::runWadrollIn(dir.path(), {"WADS.LST", "D2/LISTING.TXT"}).exitStatus, 0);
  // Each an output of its own format under a name a walk reads.
  for (const char* format : {"text", "html", "json", "jsonl", "csv"}) {
    const auto written = testing::runWadrollIn(
        dir.path(), {"D2", "--format", format, "-o", "D2/" + std::string(format) + ".txt"});
    ASSERT_EQ(written.exitStatus, 0) << format << ": " << written.errors;
  }
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const auto result = testing::runWadrollIn(dir.path(), {"D2", "-o", "D2/doom.txt", "-v"});
    EXPECT_EQ(result.exitStatus, 0) << result.errors;
    const std::string catalogue = dir.read("D2/doom.txt");
    std::size_t entries = 0;
    for (std::size_t at = 0; (at = catalogue.find("Path:", at)) != std::string::npos; ++at) {
      ++entries;
    }
    EXPECT_EQ(entries, 2U) << catalogue;
    EXPECT_EQ(
        result.errors,
        "wadroll: D2/csv.txt: passed over: written by wadroll\n" +
            std::string(run == 1 ? "wadroll: D2/doom.txt: passed over: the output of this run\n"
                                 : "") +
            "wadroll: D2/html.txt: passed over: written by wadroll\n"
            "wadroll: D2/json.txt: passed over: written by wadroll\n"
            "wadroll: D2/jsonl.txt: passed over: written by wadroll\n"
            "wadroll: D2/LISTING.TXT: passed over: written by wadroll\n"
            "wadroll: D2/text.txt: passed over: written by wadroll\n");
  }
}

}  // namespace
}  // namespace wadroll

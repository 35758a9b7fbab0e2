// Archives as a collector keeps them, listed by the built program: the real description files
// packed into zips, read as the loose files read, and a zip beside its own description file
// listed once.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/archive_fixtures.h"
#include "support/process.h"
#include "support/real_corpus.h"
#include "support/temp_dir.h"
#include "modern/writers/field_names.h"

namespace wadroll {
namespace {

using testing::runProcess;
using testing::TempDir;
using testing::wadrollBinary;

// Runs the built program on folders of archives made afresh for each test and checks what it
// lists. Each test fills its own temporary directory with generated files, runs the program there
// so that paths stay relative, and compares its output, error text and exit status with what the
// files hold. JSON lines output goes through a map keyed by path, while the readable form is
// compared as text. The constant below is the least WAD they pack: a 12-byte header with no lumps
// and its directory offset at 12, its length given outright because a literal with zero bytes
// would otherwise end at the first.
const std::string kWad = std::string("PWAD\0\0\0\0\x0C\0\0\0", 12);

// The records of a JSON lines catalogue by their paths.
std::map<std::string, nlohmann::json> recordsOf(const std::string& text) {
  // A path that comes twice keeps the later record, so the map's size counts distinct paths rather
  // than lines. Empty output gives an empty map.
  std::map<std::string, nlohmann::json> records;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // A line that is not JSON throws here and fails the calling test, so stray text in the
    // program's output cannot pass unseen.
    nlohmann::json record = nlohmann::json::parse(line);
    // The path is copied out first, since the record that holds it is moved into the map next.
    std::string path = record.at("path").get<std::string>();
    records[path] = std::move(record);
  }
  return records;
}

// Everything a record read from a description file's text holds.
nlohmann::json readFields(const nlohmann::json& record) {
  // Path and archive details are left out on purpose: they differ between a loose file and its
  // zipped copy, while the fields gathered here must be equal.
  nlohmann::json fields = nlohmann::json::object();
  for (const FieldName& name : fieldNames()) {
    // Looking a key up with at() throws when the record lacks it, so a field missing on both sides
    // cannot pass as equal.
    fields[name.key] = record.at(name.key);
  }
  for (const char* key : {"charset", "released", "iwad", "maps_claimed", "levels"}) {
    fields[key] = record.at(key);
  }
  return fields;
}

struct Packed {
  std::string stem;
  std::string bytes;
};

TEST(ArchivesEndToEnd, TheRealCorpusInZipsReadsAsTheLooseFiles) {
  const auto corpus = testing::realCorpusDirectory();
  if (!corpus) {
    GTEST_SKIP() << "no corpus of real description files next to the source tree";
  }
  TempDir dir;
  std::vector<std::string> stems;
  // Each description goes into three trees: alone in loose, zipped with a small WAD in zips, and
  // both side by side in beside. The stem is the shared key, so the later checks can rebuild each
  // path from it, and the counts rely on stems being distinct.
  for (const std::string& file : testing::realCorpusFiles(*corpus)) {
    const std::filesystem::path path(file);
    const std::string stem = path.stem().string();
    const std::string bytes = testing::fileBytes(file);
    stems.push_back(stem);
    dir.write("loose/" + stem + ".txt", bytes);
    const std::string zip = testing::zipOf({{stem + ".wad", kWad}, {stem + ".txt", bytes, true}});
    dir.write("zips/" + stem + ".zip", zip);
    dir.write("beside/" + stem + ".txt", bytes);
    dir.write("beside/" + stem + ".zip", zip);
  }
  // Keeps a nearly empty corpus from letting the loop below pass with little to compare.
  ASSERT_GT(stems.size(), 50U);
  testing::ProcessOptions options;
  // The arguments are relative to this directory, so the records' paths begin with loose/, zips/
  // or beside/, as the lookups expect.
  options.workingDirectory = dir.path();
  const auto loose = runProcess({wadrollBinary(), "loose", "--format", "jsonl"}, options);
  const auto zips = runProcess({wadrollBinary(), "zips", "--format", "jsonl"}, options);
  const auto beside = runProcess({wadrollBinary(), "beside", "--format", "jsonl"}, options);
  // The loose run is the yardstick for the other two, so its failure ends the test here instead of
  // showing up as many differences.
  ASSERT_EQ(loose.exitStatus, 0) << loose.errors;
  EXPECT_EQ(zips.exitStatus, 0) << zips.errors;
  EXPECT_EQ(zips.errors, "");
  EXPECT_EQ(beside.exitStatus, 0) << beside.errors;
  EXPECT_EQ(beside.errors, "");
  const auto looseRecords = recordsOf(loose.output);
  const auto zipRecords = recordsOf(zips.output);
  const auto besideRecords = recordsOf(beside.output);
  // A zip's only text is its description, template or not; beside a zip, a loose file that is
  // not the template gives way to the zip's.
  EXPECT_EQ(zipRecords.size(), stems.size());
  // Each stem has two files in this folder but must give one record, under the path of either the
  // text or the zip.
  EXPECT_EQ(besideRecords.size(), stems.size());
  // A loose text that is not the template gets no record, so this count may be below the number of
  // stems. More than half must still be there: of 60 files, at least 31.
  ASSERT_GT(looseRecords.size(), stems.size() / 2);
  for (const std::string& stem : stems) {
    SCOPED_TRACE(stem);
    const std::string zip = "zips/" + stem + ".zip";
    ASSERT_TRUE(zipRecords.contains(zip));
    const nlohmann::json& inZip = zipRecords.at(zip);
    EXPECT_EQ(inZip["archive"]["member"], stem + ".txt");
    EXPECT_EQ(inZip["archive"]["wads"], std::vector<std::string>{stem + ".wad"});
    const auto looseRecord = looseRecords.find("loose/" + stem + ".txt");
    const auto besideLoose = besideRecords.find("beside/" + stem + ".txt");
    // With no loose record there are no fields to compare; it is enough that the zip alone stands
    // for the pair.
    if (looseRecord == looseRecords.end()) {
      EXPECT_EQ(besideLoose, besideRecords.end());
      EXPECT_TRUE(besideRecords.contains("beside/" + stem + ".zip"));
      continue;
    }
    EXPECT_EQ(readFields(inZip), readFields(looseRecord->second));
    ASSERT_NE(besideLoose, besideRecords.end());
    EXPECT_EQ(readFields(besideLoose->second), readFields(looseRecord->second));
    // Where the loose text keeps the record, the zip appears only as its archive. The member is
    // null because the text was not read out of the zip, yet the zip's WADs are still listed.
    EXPECT_EQ(besideLoose->second["archive"]["path"], "beside/" + stem + ".zip");
    EXPECT_TRUE(besideLoose->second["archive"]["member"].is_null());
    EXPECT_EQ(besideLoose->second["archive"]["wads"], std::vector<std::string>{stem + ".wad"});
  }
}

// A folder and archives whose names hold a blank and letters beyond ASCII, inside and out, and
// the plain text a person reads.
TEST(ArchivesEndToEnd, NamesWithBlanksAndLettersOfAnyScript) {
  TempDir dir;
  const std::string text = "Title: Château Keep\r\nAuthor: Zoë\r\n";
  dir.write("Sammlung ä/Château keep.zip",
            testing::zipOf({{"Château keep.txt", text, true}, {"château.wad", kWad}}));
  // This archive holds no WAD, so its record in the expected text has no WADs line.
  dir.write("Sammlung ä/e1 замок.7z", testing::sevenZipOf({{"замок.txt", text}}));
  testing::ProcessOptions options;
  options.workingDirectory = dir.path();
  const auto result = runProcess({wadrollBinary(), "Sammlung ä"}, options);
  EXPECT_EQ(result.exitStatus, 0) << result.errors;
  // The whole output is compared, including the order of the records and the blank line between
  // them. Sizes are taken from the files on disk, as the packed length depends on how the archive
  // was written.
  EXPECT_EQ(result.output,
            "Path:                  Sammlung ä/Château keep.zip\n"
            "File:                  Château keep.zip\n"
            "Size:                  " +
                std::to_string(std::filesystem::file_size(dir.at("Sammlung ä/Château keep.zip"))) +
                " bytes\n"
                "Read from:             Château keep.txt\n"
                "WADs:                  château.wad\n"
                "Title:                 Château Keep\n"
                "Author:                Zoë\n"
                "\n"
                "Path:                  Sammlung ä/e1 замок.7z\n"
                "File:                  e1 замок.7z\n"
                "Size:                  " +
                std::to_string(std::filesystem::file_size(dir.at("Sammlung ä/e1 замок.7z"))) +
                " bytes\n"
                "Read from:             замок.txt\n"
                "Title:                 Château Keep\n"
                "Author:                Zoë\n");
}

// A RAR found in a folder is an add-on as one named on the command line is: alone, and beside
// the description file whose name it shares.
TEST(ArchivesEndToEnd, ARarInAFolderIsReadAsWhenNamed) {
  TempDir dir;
  const std::string keepText = "Title: Castle Keep\r\nAuthor: Ann\r\n";
  dir.write("wads/keep.rar", testing::rarOf({{"keep.wad", kWad}, {"keep.txt", keepText}}));
  dir.write("wads/mines.txt", "Title: Mines\r\nAuthor: Bo\r\n");
  // The name differs from mines.txt in case as well as extension, so the pair is only found if
  // case is ignored.
  dir.write("wads/MINES.RAR", testing::rarOf({{"mines.wad", kWad}}));
  testing::ProcessOptions options;
  options.workingDirectory = dir.path();
  const auto walked = runProcess({wadrollBinary(), "wads", "--format", "jsonl"}, options);
  EXPECT_EQ(walked.exitStatus, 0) << walked.errors;
  EXPECT_EQ(walked.errors, "");
  const auto records = recordsOf(walked.output);
  // Three files give two records, as MINES.RAR is folded into that of mines.txt. The lookups below
  // need both paths to be there.
  ASSERT_EQ(records.size(), 2U) << walked.output;
  const nlohmann::json& keep = records.at("wads/keep.rar");
  EXPECT_EQ(keep["title"], "Castle Keep");
  EXPECT_EQ(keep["archive"]["member"], "keep.txt");
  EXPECT_EQ(keep["archive"]["wads"], std::vector<std::string>{"keep.wad"});
  EXPECT_EQ(records.at("wads/mines.txt")["archive"]["path"], "wads/MINES.RAR");
  EXPECT_EQ(records.at("wads/mines.txt")["archive"]["wads"], std::vector<std::string>{"mines.wad"});

  const auto named = runProcess({wadrollBinary(), "wads/keep.rar", "--format", "jsonl"}, options);
  EXPECT_EQ(named.exitStatus, 0) << named.errors;
  // Compares the complete record, not chosen fields, and also shows that naming the archive lists
  // nothing else from its folder.
  EXPECT_EQ(recordsOf(named.output),
            (std::map<std::string, nlohmann::json>{{"wads/keep.rar", keep}}));
}

// The maps a WAD holds, from its directory: a loose WAD beside its description file is always
// read, and the WADs inside archives only when asked, as that inflates each of them whole.
TEST(ArchivesEndToEnd, TheMapsOfALooseWadAlwaysAndOfAnArchivedOneWhenAsked) {
  TempDir dir;
  const std::string keep = "Title: Castle Keep\r\nAuthor: Ann\r\n";
  dir.write("wads/keep.txt", keep);
  // The maps stand out of order, one marked by TEXTMAP instead of THINGS, and D_MAP01 only
  // contains a map's name, so the result must be sorted and leave that last lump out.
  dir.write("wads/KEEP.WAD",
            testing::wadOf({"MAP03", "THINGS", "MAP01", "THINGS", "MAP02", "TEXTMAP", "D_MAP01"}));
  dir.write("wads/broken.txt", keep);
  dir.write("wads/broken.wad", "not a WAD");
  dir.write(
      "wads/e1.zip",
      testing::zipOf(
          {{"e1.txt", keep, true},
           {"e1.wad", testing::wadOf({"E1M2", "THINGS", "E1M1", "THINGS"}, "PWAD", 5000), true},
           {"bad.wad", "junk"}}));
  testing::ProcessOptions options;
  options.workingDirectory = dir.path();
  // The loose WADs must give the same results in both passes; only what is said of the zip's WADs
  // may change.
  for (const bool asked : {false, true}) {
    SCOPED_TRACE(asked ? "--maps-in-archives" : "without --maps-in-archives");
    std::vector<std::string> argv = {wadrollBinary(), "wads", "--format", "jsonl"};
    if (asked) {
      argv.emplace_back("--maps-in-archives");
    }
    const auto result = runProcess(argv, options);
    // The broken loose WAD alone makes the status 1, with or without the option, and yet every
    // record is still listed.
    EXPECT_EQ(result.exitStatus, 1);
    // The second message comes only when archives are looked into, and names the member after its
    // archive.
    EXPECT_EQ(result.errors,
              "wadroll: wads/broken.wad: not a WAD: it does not begin with IWAD or PWAD\n" +
                  std::string(asked ? "wadroll: wads/e1.zip: bad.wad: not a WAD: it does not "
                                      "begin with IWAD or PWAD\n"
                                    : ""));
    const auto records = recordsOf(result.output);
    ASSERT_EQ(records.size(), 3U) << result.output;
    EXPECT_EQ(records.at("wads/keep.txt")["wad"], "wads/KEEP.WAD");
    EXPECT_EQ(records.at("wads/keep.txt")["wad_maps"],
              nlohmann::json::parse(R"(["MAP01", "MAP02", "MAP03"])"));
    EXPECT_EQ(records.at("wads/broken.txt")["wad"], "wads/broken.wad");
    // A WAD that cannot be read is still named in the record, with an empty list of maps instead
    // of null.
    EXPECT_EQ(records.at("wads/broken.txt")["wad_maps"], nlohmann::json::array());
    EXPECT_TRUE(records.at("wads/e1.zip")["wad"].is_null());
    // Unasked, the list is empty; asked, E1M2 and E1M1 come back sorted, and the unreadable
    // bad.wad beside them does not cost the good one its maps.
    EXPECT_EQ(records.at("wads/e1.zip")["wad_maps"],
              asked ? nlohmann::json::parse(R"(["E1M1", "E1M2"])") : nlohmann::json::array());
  }
  // What a person reads.
  const auto text = runProcess({wadrollBinary(), "wads"}, options);
  // Path is the description's, while File and Size are those of the WAD beside it. Three maps in a
  // row are written as one range, MAP01-MAP03. Only this part is searched for, as the other
  // records are in the same output.
  EXPECT_NE(text.output.find("Path:                  wads/keep.txt\n"
                             "File:                  KEEP.WAD\n"
                             "Size:                  " +
                             std::to_string(std::filesystem::file_size(dir.at("wads/KEEP.WAD"))) +
                             " bytes\n"
                             "WAD:                   wads/KEEP.WAD\n"
                             "Maps in its WADs:      MAP01-MAP03\n"),
            std::string::npos)
      << text.output;
}

}  // namespace
}  // namespace wadroll

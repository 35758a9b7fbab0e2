/*
 * Runs the catalogue, and readArchivedAddOn directly, on archives built in memory. A table of
 * cases covers formats, member choice, damage, encryption and oversized members, each checked
 * through the JSON record, the error text and the exit status. The later tests cover a record
 * without a description, the limit on WADs and the number of passes over an archive.
 */
#include "modern/catalogue/archived_addon.h"

#include <gtest/gtest.h>

#include <clocale>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "reading/archives/wad_maps.h"
#include "modern/catalogue/catalogue_run.h"
#include "support/archive_fixtures.h"
#include "support/description_files.h"
#include "support/memory_archives.h"
#include "platform/testing/memory_collection_files.h"
#include "platform/testing/memory_streams.h"

namespace wadroll {
namespace {

using testing::labelled;
using testing::zipOf;

// The Filename given here differs from the archives' names, so the test can tell which of the two
// the record uses.
const std::string kKeep = testing::crlfLines(
    {labelled("Title", "Castle Keep"), labelled("Author", "Ann"), labelled("Filename", "KEEP.WAD")});
// The length is given because the text holds NUL bytes; without it the string would stop after
// "PWAD".
const std::string kWad = std::string("PWAD\0\0\0\0\x0C\0\0\0", 12);

// Names beyond ASCII reach libarchive's UTF-8 only through a UTF-8 character type, as the
// program's platform set-up chooses.
class Utf8CharacterType : public ::testing::Environment {
 public:
  void SetUp() override { std::setlocale(LC_CTYPE, "C.UTF-8"); }
};
// The variable exists so that the registration runs before main, as googletest needs it to. The
// framework takes ownership of the environment and deletes it.
const auto* const kUtf8CharacterType =
    ::testing::AddGlobalTestEnvironment(new Utf8CharacterType);

struct Listed {
  int status = 0;
  std::string errors;
  std::vector<nlohmann::json> records;
};

// Runs the whole command with JSON Lines as its format and hands back what a user would see. A
// line that is not valid JSON makes parse throw, which fails the test.
Listed catalogue(MemoryCollectionFiles& files, MemoryArchives& archives,
              std::vector<std::string> paths, bool verbose = false) {
  MemoryStandardOutput output;
  MemoryStandardError errors(false);
  CatalogueWorld world{files, archives, output, errors};
  Listed run;
  run.status =
      runCatalogue({.paths = std::move(paths), .format = "jsonl", .verbose = verbose}, world);
  run.errors = errors.bytes();
  const std::string lines = output.bytes();
  // Takes the text before each line feed as one record. Empty output gives no records, and
  // anything after the last line feed is ignored.
  for (std::size_t start = 0, end = lines.find('\n'); end != std::string::npos;
       start = end + 1, end = lines.find('\n', start)) {
    run.records.push_back(nlohmann::json::parse(lines.substr(start, end - start)));
  }
  return run;
}

// The label becomes part of the test's name, so it has to be unique and made of letters and
// digits. errors is the exact error text, except for Truncated, where it is a pattern.
struct ArchiveCase {
  std::string label;
  std::string name;
  std::string bytes;
  std::string member;  // the member read; empty: no record
  std::string errors;
  int status = kAllListed;
  std::vector<std::string> wads = {};
};

// Googletest finds this through the type's namespace and prints the label when a case fails, in
// place of a dump of the struct's bytes.
void PrintTo(const ArchiveCase& c, std::ostream* out) { *out << c.label; }

std::vector<ArchiveCase> archiveCases() {
  // Shared by three cases. Truncated cuts it 13 bytes after the start of the first "keep.txt",
  // which is 5 bytes past the end of that name, so the member is listed but its data breaks off.
  // ToldByContent gives it a .txt name to show that the bytes decide and not the extension. Bomb
  // is a separate archive that packs 64 MiB of blanks against a limit of 1 MiB, and ZerosNamedText
  // is one byte over that limit.
  const std::string whole = zipOf({{"keep.wad", kWad, true}, {"keep.txt", kKeep, true}});
  return {
      {"ZipDeflated", "keep.zip", whole, "keep.txt", "", kAllListed, {"keep.wad"}},
      {"ZipStored", "keep.zip", zipOf({{"keep.wad", kWad}, {"keep.txt", kKeep}}), "keep.txt", "",
       kAllListed, {"keep.wad"}},
      {"Pk3", "keep.pk3", zipOf({{"maps/map01.wad", kWad, true}, {"keep.txt", kKeep, true}}),
       "keep.txt", "", kAllListed, {"maps/map01.wad"}},
      {"SevenZip", "keep.7z", testing::sevenZipOf({{"keep.wad", kWad}, {"keep.txt", kKeep}}),
       "keep.txt", "", kAllListed, {"keep.wad"}},
      {"TarGz", "keep.tar.gz", testing::tarGzOf({{"keep/keep.txt", kKeep}}), "keep/keep.txt", ""},
      {"Subfolder", "release.zip", zipOf({{"docs/readme.txt", "Unzip it."}, {"docs/keep.txt", kKeep},
                                          {"keep.wad", kWad}}),
       "docs/keep.txt", "", kAllListed, {"keep.wad"}},
      {"TwoTexts", "release.zip", zipOf({{"readme.txt", "Unzip it."}, {"levels.txt", kKeep}}),
       "levels.txt", ""},
      {"NoText", "keep.zip", zipOf({{"keep.wad", kWad}}), "",
       "wadroll: keep.zip: no description file inside\n", kSomeSkipped},
      {"UpperCase", "keep.zip", zipOf({{"KEEP.TXT", kKeep}}), "KEEP.TXT", ""},
      {"Utf8Flagged", "keep.zip", zipOf({{"café.txt", kKeep, false, true}}), "café.txt", ""},
      {"Utf8Unflagged", "keep.zip", zipOf({{"café.txt", kKeep}}), "café.txt", ""},
      {"Bomb", "keep.zip", zipOf({{"keep.txt", std::string(std::size_t{64} << 20, ' '), true}}),
       "", "wadroll: keep.zip: keep.txt: larger than 1 MiB, too large for a description file\n",
       kSomeSkipped},
      {"Truncated", "keep.zip", whole.substr(0, whole.find("keep.txt") + 13), "",
       // libarchive's own words after the archive's name, and the member's
       "wadroll: keep\\.zip: [^\n]+; read as far as it goes\n"
       "wadroll: keep\\.zip: keep\\.txt: [^\n]+\n",
       kSomeSkipped},
      {"Encrypted", "keep.zip", zipOf({{"keep.txt", kKeep, false, false, true}}), "",
       "wadroll: keep.zip: keep.txt: encrypted, and not read\n", kSomeSkipped},
      {"NotAnArchive", "keep.zip", kKeep, "",
       "wadroll: keep.zip: not an archive that can be read: Unrecognized archive format\n",
       kSomeSkipped},
      {"ToldByContent", "keep.txt", whole, "keep.txt", "", kAllListed, {"keep.wad"}},
      // libarchive's tar reader takes zeros for an empty tar.
      {"Zeros", "keep.zip", std::string(4096, '\0'), "",
       "wadroll: keep.zip: not an archive that can be read: it begins with zeros, not with an "
       "archive's header\n",
       kSomeSkipped},
      {"ZerosNamedText", "keep.txt", std::string((std::size_t{1} << 20) + 1, '\0'), "",
       "wadroll: keep.txt: larger than 1 MiB, too large for a description file\n", kSomeSkipped},
      {"HardLinkedDescription", "keep.tar.gz",
       testing::tarGzOf({{"docs/keep.txt", kKeep}, {"keep.txt", "", "docs/keep.txt"}}),
       "keep.txt", ""},
      {"HardLinkToAnUnreadMember", "keep.tar.gz",
       testing::tarGzOf({{"docs/readme", kKeep}, {"keep.txt", "", "docs/readme"}}), "keep.txt", ""},
  };
}

class ArchivedRecords : public ::testing::TestWithParam<ArchiveCase> {};

TEST_P(ArchivedRecords, TheMemberTheRecordTheWarningsAndTheStatus) {
  const ArchiveCase& c = GetParam();
  MemoryCollectionFiles files;
  MemoryArchives archives;
  // Both stores get the same bytes, so the run meets the same content whether it looks at the path
  // as a plain file or as an archive.
  files.add(c.name, c.bytes);
  archives.add(c.name, c.bytes);
  const Listed run = catalogue(files, archives, {c.name});
  // This case's messages carry libarchive's own wording, which is not fixed here. regex_match has
  // to cover the whole text, so an extra warning would still fail the test.
  if (c.label == "Truncated") {
    EXPECT_TRUE(std::regex_match(run.errors, std::regex(c.errors))) << run.errors;
  } else {
    EXPECT_EQ(run.errors, c.errors);
  }
  EXPECT_EQ(run.status, c.status);
  // Without a member there must be no record at all, and returning here keeps front() below from
  // being called on an empty vector.
  if (c.member.empty()) {
    EXPECT_TRUE(run.records.empty());
    return;
  }
  ASSERT_EQ(run.records.size(), 1U);
  const nlohmann::json& record = run.records.front();
  EXPECT_EQ(record["path"], c.name);
  EXPECT_EQ(record["title"], "Castle Keep");
  EXPECT_EQ(record["author"], "Ann");
  // The add-on's own file is the archive.
  EXPECT_EQ(record["size"], c.bytes.size());
  // The archive's own name, not the KEEP.WAD that the description gives.
  EXPECT_EQ(record["filename"], c.name.substr(c.name.rfind('/') + 1));
  EXPECT_EQ(record["archive"]["path"], c.name);
  EXPECT_EQ(record["archive"]["size"], c.bytes.size());
  EXPECT_EQ(record["archive"]["member"], c.member);
  // Cases that leave wads out expect an empty list here, not a missing one.
  EXPECT_EQ(record["archive"]["wads"], c.wads);
}

// Names each test after its label, such as ZipDeflated, where googletest would otherwise use the
// index.
INSTANTIATE_TEST_SUITE_P(Archives, ArchivedRecords, ::testing::ValuesIn(archiveCases()),
                         [](const auto& info) { return info.param.label; });

TEST(ArchivedRecords, WithoutADescriptionVerboseListsTheNameAndTheMembers) {
  MemoryCollectionFiles files;
  MemoryArchives archives;
  // The folder, the capital and the extension are there for the title check: "maps/Keep.zip" has
  // to become "Keep".
  archives.add("maps/Keep.zip", zipOf({{"keep.wad", kWad}, {"fix.deh", "Patch File"}}));
  const Listed run = catalogue(files, archives, {"maps/Keep.zip"}, true);
  EXPECT_EQ(run.errors, "wadroll: maps/Keep.zip: no description file inside\n");
  // The status still reports something skipped, although verbose gives a record.
  EXPECT_EQ(run.status, kSomeSkipped);
  ASSERT_EQ(run.records.size(), 1U);
  EXPECT_EQ(run.records[0]["title"], "Keep");
  // Null and not an empty string, since no member was read.
  EXPECT_TRUE(run.records[0]["archive"]["member"].is_null());
  EXPECT_EQ(run.records[0]["archive"]["wads"], std::vector<std::string>{"keep.wad"});
  EXPECT_EQ(run.records[0]["archive"]["patches"], std::vector<std::string>{"fix.deh"});
}

// A pk3 of many map WADs: only so many directories are kept, and the rest are one warning.
TEST(ArchivedAddOnMaps, AtMostSoManyWadsOfAnArchiveAreLookedAt) {
  // The description is needed because the calls below do not ask for a record without one.
  std::vector<testing::ZipMember> members = {{"keep.txt", kKeep}};
  // One WAD over the limit, 65 in all, so exactly one directory is left unread.
  for (std::size_t n = 1; n <= kMostWadMembers + 1; ++n) {
    // Pads to two digits: 9 gives MAP09 and 10 gives MAP10.
    const std::string map = "MAP" + std::string(n < 10 ? "0" : "") + std::to_string(n);
    members.push_back({"maps/" + map + ".wad", testing::wadOf({map, "THINGS"})});
  }
  MemoryArchives archives;
  archives.add("keep.pk3", zipOf(members));
  const ArchivedAddOn archived = readArchivedAddOn(archives, "keep.pk3", false, true);
  ASSERT_TRUE(archived.addOn);
  // Checked before the second call below, which lists the same archive again.
  EXPECT_EQ(archives.passes("keep.pk3"), 1U);
  EXPECT_EQ(archived.addOn->wadMaps.size(), kMostWadMembers);
  // The last map kept is number 64, so it is the WAD at the end that was dropped.
  EXPECT_EQ(archived.addOn->wadMaps.back(), "MAP64");
  EXPECT_EQ(archived.warnings,
            std::vector<std::string>{"more than 64 WADs; the maps of the rest were not read"});
  // When maps are not asked for, the WADs over the limit are no reason for a warning.
  const ArchivedAddOn unasked = readArchivedAddOn(archives, "keep.pk3", false, false);
  ASSERT_TRUE(unasked.addOn);
  EXPECT_TRUE(unasked.addOn->wadMaps.empty());
  EXPECT_TRUE(unasked.warnings.empty());
}

// The description and every WAD's directory come in the listing's one pass, whatever the format
// and however many WADs: a tar.gz is inflated once, not once for each WAD.
TEST(ArchivedAddOnMaps, OnePassReadsTheDescriptionAndEveryWadsDirectory) {
  std::vector<testing::PlainMember> members = {{"keep.txt", kKeep}};
  std::vector<std::string> maps;
  // Stays under the limit of 64 WADs, so every map is expected and no warning.
  for (std::size_t n = 1; n <= 32; ++n) {
    const std::string map = "MAP" + std::string(n < 10 ? "0" : "") + std::to_string(n);
    // Lumps before the directory, so that reaching it means reading through them.
    members.push_back({"maps/" + map + ".wad", testing::wadOf({map, "THINGS"}, "PWAD", 20000)});
    // Collected in the order of the members, which is the order the record has to keep.
    maps.push_back(map);
  }
  for (const char* path : {"keep.tar.gz", "keep.7z"}) {
    SCOPED_TRACE(path);
    // New for each format, so the count of passes starts from nothing.
    MemoryArchives archives;
    archives.add(path, std::string(path).ends_with(".7z") ? testing::sevenZipOf(members)
                                                           : testing::tarGzOf(members));
    const ArchivedAddOn archived = readArchivedAddOn(archives, path, false, true);
    ASSERT_TRUE(archived.addOn);
    EXPECT_EQ(archived.addOn->archive.member, "keep.txt");
    EXPECT_EQ(archived.addOn->wadMaps, maps);
    EXPECT_TRUE(archived.warnings.empty());
    // One pass for 33 members: a separate read of the description or of a WAD would raise the
    // count.
    EXPECT_EQ(archives.passes(path), 1U);
  }
}

}  // namespace
}  // namespace wadroll

/*
 * Checks how maps are found in a WAD's directory, how the header is turned down when it is
 * unusable, and how the maps of several WADs are merged. The WADs are built in memory by wadOf,
 * then taken first through the header and directory functions directly, next as loose files of an
 * in-memory collection, and last as members of archives in several formats. Expected problems are
 * compared word for word, so a change to a message in the code needs the same change here.
 */
#include "reading/archives/wad_maps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/archive_fixtures.h"
#include "reading/archives/archive_file.h"
#include "platform/testing/memory_collection_files.h"

namespace wadroll {
namespace {

using testing::wadOf;

// Goes the way a reader of a whole WAD does: header first, then the slice of directory it points
// at.
std::vector<std::string> mapsOf(const std::string& wad) {
  WadProblem problem;
  const auto place = wadDirectoryPlace(wad, wad.size(), problem);
  EXPECT_TRUE(place) << problem.text;
  // EXPECT_TRUE records a failure but lets the function go on, so this return keeps the empty
  // optional from being dereferenced below.
  if (!place) {
    return {};
  }
  return mapsInWadDirectory(std::string_view(wad).substr(place->offset, place->length));
}

TEST(WadMaps, AMapIsAMarkerFollowedByItsData) {
  struct Case {
    std::vector<std::string> lumps;
    std::vector<std::string> maps;
  };
  // In the fourth case MAP03 is followed by PLAYPAL and MAP04 has no lump after it, so neither
  // counts, while E1M and MAPINFO fail as names although THINGS follows them.
  const Case cases[] = {
      {{"MAP01", "THINGS", "LINEDEFS", "MAP02", "THINGS", "LINEDEFS"}, {"MAP01", "MAP02"}},
      {{"E1M1", "THINGS", "E1M2", "THINGS"}, {"E1M1", "E1M2"}},
      // UDMF, and lower-case names as some tools write them.
      {{"map07", "textmap", "ZNODES", "ENDMAP"}, {"MAP07"}},
      // Music, a marker without data, the last lump, names that only look like maps.
      {{"D_E1M1", "MAP03", "PLAYPAL", "E1M", "THINGS", "MAPINFO", "THINGS", "MAP04"}, {}},
      {{"EXM1", "THINGS", "E1MX", "THINGS", "MAP1", "THINGS", "MAP0A", "THINGS"}, {}},
      // The same map twice (a replacement later in the file) is one map.
      {{"MAP05", "THINGS", "MAP05", "THINGS"}, {"MAP05"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mapsOf(wadOf(c.lumps)), c.maps) << ::testing::PrintToString(c.lumps);
  }
  EXPECT_EQ(mapsOf(wadOf({"MAP01", "THINGS"}, "IWAD")), std::vector<std::string>{"MAP01"});
}

TEST(WadMaps, AHeaderThatIsNoWadsOrPointsAwayIsAProblem) {
  std::string pastTheEnd = wadOf({"MAP01", "THINGS"});
  // One byte less is enough: the directory's length is then one more than what is left after its
  // offset.
  pastTheEnd.resize(pastTheEnd.size() - 1);
  std::string tooMany = wadOf({});
  // Read unsigned, the count is 4294967295, and times 16 bytes an entry it runs far past the end.
  // That check comes before the one on kMostWadLumps, so the WAD is called broken and not too
  // large.
  tooMany.replace(4, 4, std::string("\xff\xff\xff\xff", 4));  // -1 lumps
  std::string farAway = wadOf({});
  // The bytes are little-endian, giving an offset of 0x80000000. The explicit length of 4 is
  // needed because the literal begins with a NUL, at which a plain C string would end.
  farAway.replace(8, 4, std::string("\x00\x00\x00\x80", 4));
  struct Case {
    std::string bytes;
    std::string problem;
  };
  // The bare "PWAD" has the right first letters but is shorter than the 12 bytes of a header, so
  // it fails the same way as a file of another kind.
  const Case cases[] = {
      {"PK\x03\x04 not a wad", "not a WAD: it does not begin with IWAD or PWAD"},
      {"PWAD", "not a WAD: it does not begin with IWAD or PWAD"},
      {pastTheEnd, "a broken WAD: its directory lies past its end"},
      {tooMany, "a broken WAD: its directory lies past its end"},
      // Whole, and only larger than is read.
      {wadOf(std::vector<std::string>(kMostWadLumps + 1, "LUMP")),
       "too large to read its maps (65537 lumps, more than 65536 are not read)"},
      {farAway, "a broken WAD: its directory lies past its end"},
  };
  for (const Case& c : cases) {
    // A fresh problem for each case, since a text left by an earlier one could hide that nothing
    // was written.
    WadProblem problem;
    EXPECT_FALSE(wadDirectoryPlace(c.bytes, c.bytes.size(), problem));
    EXPECT_EQ(problem.text, c.problem);
  }
}

// MAP10 is in both lists and must come out once. Sorting by number rather than by text puts E1M9
// before E1M10, and the ExMy maps come ahead of the MAPxx ones.
TEST(WadMaps, MapsOfSeveralWadsAreMergedInTheOrderAPersonReadsThem) {
  std::vector<std::string> maps = {"MAP10", "E2M1"};
  addMaps(maps, {"MAP02", "E1M9", "MAP10", "E1M10", "MAP100"});
  EXPECT_EQ(maps,
            (std::vector<std::string>{"E1M9", "E1M10", "E2M1", "MAP02", "MAP10", "MAP100"}));
}

// Lumps of data before the directory, more than one block of reading each, so that reaching the
// directory means reading past them.
const std::vector<std::string> kMegaLumps = {"MAP01", "THINGS", "MAP02", "TEXTMAP", "ENDMAP"};
constexpr std::size_t kFiller = 20000;

TEST(WadMaps, ALooseWadGivesItsMapsOrSaysWhyItCannot) {
  MemoryCollectionFiles files;
  const std::string wad = wadOf(kMegaLumps, "PWAD", kFiller);
  files.add("keep.wad", wad);
  // The header is whole and still names the full directory, so the fault shows only when its place
  // is compared with the file's size.
  files.add("cut.wad", wad.substr(0, wad.size() - 1));
  files.add("text.wad", "Title: not a WAD at all");
  struct Case {
    std::string path;
    std::vector<std::string> maps;
    std::string problem;
  };
  const Case cases[] = {
      {"keep.wad", {"MAP01", "MAP02"}, ""},
      {"cut.wad", {}, "a broken WAD: its directory lies past its end"},
      {"text.wad", {}, "not a WAD: it does not begin with IWAD or PWAD"},
      {"gone.wad", {}, "its WAD cannot be read: No such file or directory"},
  };
  for (const Case& c : cases) {
    // mapsOfWadFile writes to the problem only when it fails, so the empty text expected for
    // keep.wad depends on starting from a new one.
    WadProblem problem;
    EXPECT_EQ(mapsOfWadFile(files, c.path, problem), c.maps) << c.path;
    EXPECT_EQ(problem.text, c.problem) << c.path;
  }
}

// Each archive holds the same WAD, so the formats must agree on its maps. A member that is no WAD
// or is encrypted still counts as read, with an empty map list and its reason in wadProblem.
TEST(WadMaps, AWadInsideAnArchiveIsReadAsFarAsItsDirectoryInEveryFormat) {
  const std::string wad = wadOf(kMegaLumps, "IWAD", kFiller);
  struct Case {
    std::string label;
    std::string archive;
    std::vector<std::string> maps;
    std::string problem;
  };
  const Case cases[] = {
      {"zip deflated", testing::zipOf({{"keep.wad", wad, true}}), {"MAP01", "MAP02"}, ""},
      {"zip stored", testing::zipOf({{"keep.wad", wad}}), {"MAP01", "MAP02"}, ""},
      {"7z", testing::sevenZipOf({{"keep.wad", wad}}), {"MAP01", "MAP02"}, ""},
      {"tar.gz", testing::tarGzOf({{"keep.wad", wad}}), {"MAP01", "MAP02"}, ""},
      {"rar", testing::rarOf({{"keep.wad", wad}}), {"MAP01", "MAP02"}, ""},
      {"not a WAD", testing::zipOf({{"keep.wad", "PK? no"}}), {},
       "not a WAD: it does not begin with IWAD or PWAD"},
      {"encrypted", testing::zipOf({{"keep.wad", wad, false, false, true}}), {},
       "encrypted, and not read"},
  };
  for (const Case& c : cases) {
    const ArchiveListing listing = listArchive(ArchiveInput::memory(c.archive), 10, {.wads = 1});
    // ASSERT rather than EXPECT, because the first member is indexed right after.
    ASSERT_EQ(listing.members.size(), 1U) << c.label;
    const ArchiveMember& member = listing.members[0];
    EXPECT_TRUE(member.wadRead) << c.label;
    EXPECT_EQ(mapsInWadDirectory(member.wadDirectory), c.maps) << c.label;
    EXPECT_EQ(member.wadProblem, c.problem) << c.label;
  }
  // Inflated no further than the bound: the directory ends a byte past it.
  const std::string zip = testing::zipOf({{"keep.wad", wad, true}});
  const ArchiveListing listing = listArchive(
      ArchiveInput::memory(zip), 10,
      {.wads = 1, .bounds = {.leastInflated = wad.size() - 1, .inflatedPerByte = 0}});
  // A directory that is cut short by the bound is left empty, not handed over in part, so no
  // incomplete map list can come from it.
  EXPECT_EQ(listing.members[0].wadDirectory, "");
  EXPECT_EQ(listing.members[0].wadProblem,
            "its directory lies too far into the archive to look for its maps");
}

}  // namespace
}  // namespace wadroll

/*
 * Checks how map names are found in a WAD's directory, using WADs built in memory. wadOf() writes
 * the bytes, and mapsOf() takes them through wadDirectoryPlace() and then mapsInWadDirectory().
 * Other tests damage the header to see the exact problem text, or merge the maps of several WADs
 * with addMaps().
 */
#include "archives/wad_maps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wadroll {
namespace {

// Appends the value lowest byte first, whatever the byte order of the machine: 258 becomes 02 01
// 00 00.
void put32(std::string& out, std::uint32_t value) {
  for (int byte = 0; byte < 4; ++byte) {
    out.push_back(static_cast<char>((value >> (8 * byte)) & 0xff));
  }
}

// A WAD of empty lumps with these names, its directory at the end as the usual tools write it.
std::string wadOf(const std::vector<std::string>& lumps, std::string_view magic = "PWAD") {
  std::string wad(magic);
  put32(wad, static_cast<std::uint32_t>(lumps.size()));
  // Empty lumps take up no bytes, so the directory begins right after the header.
  put32(wad, kWadHeaderBytes);
  for (const std::string& name : lumps) {
    put32(wad, kWadHeaderBytes);
    put32(wad, 0);
    std::string padded = name;
    // A name fills exactly 8 bytes, zero-padded at the end. With the two numbers before it, an
    // entry is 16 bytes.
    padded.resize(8, '\0');
    wad += padded;
  }
  return wad;
}

std::vector<std::string> mapsOf(const std::string& wad) {
  WadProblem problem;
  const auto place = wadDirectoryPlace(wad, wad.size(), problem);
  // Reports the problem's text but lets the test go on, hence the early return below before the
  // place is used.
  EXPECT_TRUE(place) << problem.text;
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
  // Two entries end at byte 12 + 2 * 16 = 44. With 43 bytes left, the last entry is cut by one.
  pastTheEnd.resize(pastTheEnd.size() - 1);
  std::string tooMany = wadOf({});
  tooMany.replace(4, 4, std::string("\xff\xff\xff\xff", 4));  // -1 lumps
  std::string farAway = wadOf({});
  // Read lowest byte first, this puts the directory at 2147483648. The length 4 must be given,
  // since the literal begins with zero bytes and would otherwise make an empty string. The
  // directory has no entries, yet its place is still refused.
  farAway.replace(8, 4, std::string("\x00\x00\x00\x80", 4));
  struct Case {
    std::string bytes;
    std::string problem;
  };
  const Case cases[] = {
      {"PK\x03\x04 not a wad", "not a WAD: it does not begin with IWAD or PWAD"},
      {"PWAD", "not a WAD: it does not begin with IWAD or PWAD"},
      {pastTheEnd, "a broken WAD: its directory lies past its end"},
      {tooMany, "a broken WAD: its directory claims 4294967295 lumps, more than 65536 are not read"},
      {farAway, "a broken WAD: its directory lies past its end"},
  };
  for (const Case& c : cases) {
    WadProblem problem;
    EXPECT_FALSE(wadDirectoryPlace(c.bytes, c.bytes.size(), problem));
    EXPECT_EQ(problem.text, c.problem);
  }
}

TEST(WadMaps, MapsOfSeveralWadsAreMergedInTheOrderAPersonReadsThem) {
  std::vector<std::string> maps = {"MAP10", "E2M1"};
  // MAP10 is in both lists and stays once. Numbers count by value, so E1M9 comes before E1M10 and
  // MAP10 before MAP100.
  addMaps(maps, {"MAP02", "E1M9", "MAP10", "E1M10", "MAP100"});
  EXPECT_EQ(maps,
            (std::vector<std::string>{"E1M9", "E1M10", "E2M1", "MAP02", "MAP10", "MAP100"}));
}

}  // namespace
}  // namespace wadroll

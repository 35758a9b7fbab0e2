#include "reading/addon/claims.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wadroll {
namespace {

TEST(Claims, TheIwadAGameFieldNames) {
  const struct {
    const char* game;
    const char* iwad;
  } cases[] = {
      {"DOOM2", "doom2"},
      {"Doom II", "doom2"},
      {"Doom ][", "doom2"},
      {"DOOM 2 (Boom compatible)", "doom2"},
      {"Ultimate Doom", "doom"},
      {"Doom 2 (compatible with Ultimate Doom, Plutonia, TNT, etc.)", "doom2"},
      {"Doom or Doom II", "doom"},
      {"GZDoom with DOOM2.WAD", "doom2"},
      {"DooM 2 with ZDooM 2.0", "doom2"},
      {"Doom I v1.9", "doom"},
      {"DOOM 1", "doom"},
      {"Final Doom: Plutonia", "plutonia"},
      {"TNT: Evilution", "tnt"},
      {"Heretic", "heretic"},
      {"HEXEN", "hexen"},
      {"Strife", "strife"},
      {"Chex Quest 3", "chex"},
      {"Freedoom: Phase 2", "freedoom"},
      {"Powerslave/Exhumed", "other"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(iwadOfGame(c.game), c.iwad) << c.game;
  }
}

TEST(Claims, TheIwadOfTheMapsATextNames) {
  EXPECT_EQ(iwadOfMapsIn("Replaces MAP01 through MAP07."), "doom2");
  EXPECT_EQ(iwadOfMapsIn("Episode: E2M1-E2M9"), "doom");
  EXPECT_EQ(iwadOfMapsIn("A Heretic episode, E1M1 to E1M9."), "heretic");
  EXPECT_EQ(iwadOfMapsIn("No maps, MAPPER and E1M named"), "");
  EXPECT_EQ(iwadOfMapsIn("SE1M1 and XMAP01 are no map names"), "");
}

TEST(Claims, TheMapsAMapFieldClaims) {
  const auto maps = [](int first, int last) {
    std::vector<std::string> names;
    for (int n = first; n <= last; ++n) {
      names.push_back((n < 10 ? "MAP0" : "MAP") + std::to_string(n));
    }
    return names;
  };
  const struct {
    const char* field;
    const char* iwad;
    std::vector<std::string> maps;
  } cases[] = {
      {"MAP01-MAP32", "doom2", maps(1, 32)},
      {"map01 - map32", "doom2", maps(1, 32)},
      {"MAP01-32", "doom2", maps(1, 32)},
      {"MAP01 to MAP05", "doom2", maps(1, 5)},
      {"E1M1-E1M9",
       "doom",
       {"E1M1", "E1M2", "E1M3", "E1M4", "E1M5", "E1M6", "E1M7", "E1M8", "E1M9"}},
      {"E2M1-3", "doom", {"E2M1", "E2M2", "E2M3"}},
      {"MAP07", "doom2", {"MAP07"}},
      {"07", "doom2", {"MAP07"}},
      {"1-3", "", maps(1, 3)},
      {"3", "doom", {}},  // no MAPxx row in Doom
      {"E1M1, E1M3", "doom", {"E1M1", "E1M3"}},
      {"MAP01-MAP02, MAP02, TITLEMAP", "doom2", {"MAP01", "MAP02", "TITLEMAP"}},
      {"32 new levels", "doom2", {}},
      {"N/A", "doom2", {}},
      {"MAP15 (secret exit to MAP31)", "doom2", {"MAP15", "MAP31"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mapsClaimedIn(c.field, c.iwad), c.maps) << c.field;
  }
}

TEST(Claims, TheAddOnsOwnFileIsItsArchiveElseItsWadElseItsText) {
  AddOn addOn;
  addOn.path = "doom2/keep.txt";
  addOn.size = 300;
  EXPECT_EQ(ownFileOf(addOn).name, "keep.txt");
  EXPECT_EQ(ownFileOf(addOn).size, 300U);
  addOn.wad = "doom2/KEEP.WAD";
  addOn.wadSize = 9000;
  EXPECT_EQ(ownFileOf(addOn).name, "KEEP.WAD");
  EXPECT_EQ(ownFileOf(addOn).size, 9000U);
  addOn.archive.path = "doom2/keep.zip";
  addOn.archive.size = 5000;
  EXPECT_EQ(ownFileOf(addOn).name, "keep.zip");
  EXPECT_EQ(ownFileOf(addOn).size, 5000U);
}

}  // namespace
}  // namespace wadroll

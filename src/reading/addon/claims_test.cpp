/*
 * Tables of field texts paired with the reading expected of them, run in loops that print the
 * input when a row fails. The rows fix where a guess must stop as much as what it must find: a
 * version number, a word that merely begins like a map name or a field without an address gives
 * nothing. The last test instead fills in one add-on step by step and asks again after each step.
 */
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
      // Either of two games, or any: no one game.
      {"Doom or Doom II", ""},
      {"Doom/Doom 2", ""},
      {"Doom (Any)", ""},
      {"Doom II or any of its kin", ""},
      {"DOOM2 / DOOM2.WAD", "doom2"},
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
  // The rows share one expectation line, so the streamed field is what tells which of them failed.
  for (const auto& c : cases) {
    EXPECT_EQ(iwadOfGame(c.game), c.iwad) << c.game;
  }
}

// A map name counts only as a whole word with its digits: "MAPPER", "E1M", "SE1M1" and "XMAP01"
// all leave the answer empty. Heretic needs both its name and an ExMy map in the text, since the
// same names otherwise mean Doom.
TEST(Claims, TheIwadOfTheMapsATextNames) {
  EXPECT_EQ(iwadOfMapsIn("Replaces MAP01 through MAP07."), "doom2");
  EXPECT_EQ(iwadOfMapsIn("Episode: E2M1-E2M9"), "doom");
  EXPECT_EQ(iwadOfMapsIn("A Heretic episode, E1M1 to E1M9."), "heretic");
  EXPECT_EQ(iwadOfMapsIn("No maps, MAPPER and E1M named"), "");
  EXPECT_EQ(iwadOfMapsIn("SE1M1 and XMAP01 are no map names"), "");
}

// Whole vectors are compared, so a row also fixes the order and that repeats are dropped:
// "MAP01-MAP02, MAP02, TITLEMAP" yields three names, not four.
TEST(Claims, TheMapsAMapFieldClaims) {
  // Both ends are included and numbers below ten are padded to two digits, so maps(9, 10) is MAP09
  // and MAP10.
  const auto maps = [](int first, int last) {
    std::vector<std::string> names;
    for (int n = first; n <= last; ++n) {
      names.push_back((n < 10 ? "MAP0" : "MAP") + std::to_string(n));
    }
    return names;
  };
  // The game matters for bare numbers: "3" claims nothing for "doom", while "1-3" with no game
  // known gives MAP01 to MAP03.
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
      // Ranges as files write them.
      {"Map01..09", "doom2", maps(1, 9)},
      {"Map01 ==> Map32", "doom2", maps(1, 32)},
      {"MAP 01", "doom2", {"MAP01"}},
      {"map 03 - map 05", "doom2", maps(3, 5)},
      {"E1M8-E2M2", "doom", {"E1M8", "E1M9", "E2M1", "E2M2"}},
      // Numbers at the ends of a range are maps, a number in the words after them is not.
      {"01-35 including 3 secret maps (32 in Boom)", "doom2", maps(1, 35)},
      {"1-2 + 3-4 by -warp", "doom2", maps(1, 4)},
      {"01-02 (Single player) 40-41 (Deathmatch)",
       "doom2",
       {"MAP01", "MAP02", "MAP40", "MAP41"}},
      // The author's own names in a range: one prefix, the number's width kept.
      {"WDI01 - WDI03", "doom2", {"WDI01", "WDI02", "WDI03"}},
      {"NMDM01-03", "", {"NMDM01", "NMDM02", "NMDM03"}},
      {"Z1M9-Z1M11", "doom", {"Z1M9", "Z1M10", "Z1M11"}},
      {"GE1MAP01, GE5MAP01 - GE5MAP02", "doom2", {"GE1MAP01", "GE5MAP01", "GE5MAP02"}},
      {"DM1-XY3", "doom2", {"DM1", "XY3"}},  // not one row
      // A field of lump names alone is read in the engine's upper case.
      {"lev1", "", {"LEV1"}},
      {"RJMxx, RJMOLDxx", "doom2", {"RJMXX", "RJMOLDXX"}},
      {"Use the map start", "doom2", {}},
      {"Doom2 Map01", "doom2", {"MAP01"}},
      {"Map01 - Map02, Map99 + TITLEMAP", "doom2", {"MAP01", "MAP02", "MAP99", "TITLEMAP"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mapsClaimedIn(c.field, c.iwad), c.maps) << c.field;
  }
}

// An address comes back as written, with its display name but without the blanks around it. A
// number pair after "CIS:" passes as an address where "3,000" in a list of numbers does not. In
// the author's info the web link is passed over and the full stop ending the sentence is left off.
// The uploader rows share one author note: "keepclanups@" matches the clan named there and is
// dropped, while "ann@" under a like note is kept.
TEST(Claims, TheAuthorsAddress) {
  const struct {
    const char* email;
    const char* info;
    const char* author;
    const char* address;
  } cases[] = {
      {"ann@example.org", "", "Ann", "ann@example.org"},
      {"  Ann <ann@example.org>  ", "", "Ann", "Ann <ann@example.org>"},
      // Spelt out against robots: kept as written.
      {"ann AT example . org", "", "Ann", "ann AT example . org"},
      {"ann [at] example [dot] org", "", "Ann", "ann [at] example [dot] org"},
      {"CIS: 72713,3334", "", "Ann", "CIS: 72713,3334"},
      {"1, 2 and 3,000", "", "Ann", ""},
      // No address in the field.
      {"[redacted]", "", "Ann", ""},
      {"See INFO.TXT", "", "Ann", ""},
      {"Ann @ Doomworld", "", "Ann", ""},
      {"none, look at the forums", "", "Ann", ""},
      // Else the first address of the author's info.
      {"", "http://example.org/ann\nann.b@example.org.", "Ann", "ann.b@example.org"},
      {"", "Ann @ Doomworld", "Ann", ""},
      // The uploader's address is not the author's.
      {"keepclanups@example.org", "", "Ann (Re-uploaded by the Keep clan)", ""},
      {"ann@example.org", "", "Ann (uploaded by the Keep clan)", "ann@example.org"},
  };
  // Both texts are printed because either may be empty in a row, and one alone might not identify
  // it.
  for (const auto& c : cases) {
    EXPECT_EQ(authorsAddress(c.email, c.info, c.author), c.address) << c.email << c.info;
  }
}

// The order of the steps is the point: each file is added while the earlier ones stay set, so
// every check shows the new one taking precedence. Name and size are checked together, since they
// must come from the same file.
TEST(Claims, TheAddOnsOwnFileIsItsArchiveElseItsWadElseItsText) {
  AddOn addOn;
  addOn.path = "doom2/keep.txt";
  addOn.size = 300;
  EXPECT_EQ(ownFileOf(addOn).name, "keep.txt");
  EXPECT_EQ(ownFileOf(addOn).size, 300U);
  // The name is expected in its own case, KEEP.WAD, with only the folder cut off.
  addOn.wad = "doom2/KEEP.WAD";
  addOn.wadSize = 9000;
  EXPECT_EQ(ownFileOf(addOn).name, "KEEP.WAD");
  EXPECT_EQ(ownFileOf(addOn).size, 9000U);
  // The WAD's path and size are still set here, so this shows that the archive wins over it.
  addOn.archive.path = "doom2/keep.zip";
  addOn.archive.size = 5000;
  EXPECT_EQ(ownFileOf(addOn).name, "keep.zip");
  EXPECT_EQ(ownFileOf(addOn).size, 5000U);
}

}  // namespace
}  // namespace wadroll

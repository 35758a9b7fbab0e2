// What a description file says of its add-on beyond the template's text: the game as one name,
// the maps it claims as lump names, and the add-on's own file. One reading for every output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reading/addon/addon.h"

namespace wadroll {

// The IWAD a Game field names: "doom", "doom2", "tnt", "plutonia", "heretic", "hexen", "strife",
// "chex", "freedoom", "other" for a game none of these, or "" for an empty field and for one
// that names no one game ("Doom or Doom 2", "Doom (Any)").
std::string_view iwadOfGame(std::string_view game);

// The IWAD the maps a text names point to when no field names the game: MAPxx is Doom II's, ExMy
// Heretic's when the text speaks of Heretic and Doom's otherwise; "" when it names no map.
std::string_view iwadOfMapsIn(std::string_view text);

// The map lumps a Map field claims, upper case, in its order, each once: "MAP01-MAP32" and
// "MAP01-32" are 32 names, "E1M1-E1M9" and "E1M1-9" nine, "MAP01 to MAP05" five, "Map01..09"
// and "Map01 ==> Map32" ranges too, "E1M1-E2M9" across episodes; bare numbers ("Map #: 07",
// "1-32 + 33-35 by -warp") are MAPxx names for Doom II and its kin, in a field of numbers or at
// the ends of a range; a lump name of the author's own (letters and digits, upper case as
// written: "TITLEMAP", "DM1", or any case in a field of such names alone: "lev1" is LEV1) is
// kept, and a range of them ("WDI01 - WDI13") expanded.
std::vector<std::string> mapsClaimedIn(std::string_view mapField, std::string_view iwad);

// The author's e-mail address as written: the Email field when it holds an address (an '@', or
// one spelt out against robots, "ann AT example . org"), else the first address in the author's
// info; "" for a field without one ("[redacted]", "See INFO.TXT") and for the address of the
// one who uploaded the file for its author ("Ann (uploaded by the Keep clan)", keepclan@...).
std::string authorsAddress(std::string_view emailField, std::string_view authorInfo,
                           std::string_view author);

// The add-on's own file: its archive, else its WAD, else its description file; the name without
// its folders.
struct OwnFile {
  std::string_view name;
  std::uint64_t size = 0;
};
OwnFile ownFileOf(const AddOn& addOn);

}  // namespace wadroll

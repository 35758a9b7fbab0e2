// The names the engines give maps, as a WAD's directory holds them: MAPxx in Doom II and its
// kin, ExMy in Doom and Heretic. One reading of them for finding the maps and for showing them.
#pragma once

#include <optional>
#include <string_view>

namespace wadroll {

// Where a map stands among the maps: its row (the episode of an ExMy, or 0 with `mapxx` for
// the MAPxx row) and its number in that row.
struct MapPlace {
  bool mapxx = false;
  unsigned episode = 0;
  unsigned long number = 0;

  friend bool operator==(const MapPlace&, const MapPlace&) = default;
};

// The place of the map `name`, in upper case: MAP and two to five digits, or E, a digit, M and
// one or two digits; none for any other name.
std::optional<MapPlace> mapPlace(std::string_view name);

}  // namespace wadroll

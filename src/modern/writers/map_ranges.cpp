/*
 * Shortens a list of maps in one pass: a run grows while each next map follows the last, then is
 * written as one part.
 */
#include "modern/writers/map_ranges.h"

#include <cstddef>
#include <optional>

#include "reading/addon/map_names.h"

namespace wadroll {
namespace {

bool follows(const std::string& map, const std::string& before) {
  const std::optional<MapPlace> place = mapPlace(map);
  const std::optional<MapPlace> previous = mapPlace(before);
  // A name without a place joins nothing and stands alone.
  return place && previous && place->mapxx == previous->mapxx &&
         place->episode == previous->episode && place->number == previous->number + 1;
}

}  // namespace

std::string mapRanges(const std::vector<std::string>& maps) {
  std::string out;
  for (std::size_t first = 0; first < maps.size();) {
    std::size_t last = first;
    // For MAP01, MAP02, MAP05 the run stops at index 1, "MAP01-MAP02" is written, and the next
    // starts at 2.
    while (last + 1 < maps.size() && follows(maps[last + 1], maps[last])) {
      ++last;
    }
    if (!out.empty()) {
      out += ", ";
    }
    out += maps[first];
    if (last > first) {
      out += '-';
      out += maps[last];
    }
    first = last + 1;
  }
  return out;
}

}  // namespace wadroll

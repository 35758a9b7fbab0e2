/*
 * Shortens a list of map names by joining neighbours that count up by one within the same row:
 * MAP01, MAP02, MAP03, MAP05 becomes "MAP01-MAP03, MAP05". The order given is kept, nothing is
 * sorted, and a repeated name starts a new run.
 */
#include "writers/map_ranges.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace wadroll {
namespace {

// The row a map belongs to ("MAP", "E1M") and its number in it; none for another name.
std::optional<std::pair<std::string_view, unsigned long>> placeOf(std::string_view map) {
  const std::size_t digits = map.starts_with("MAP") ? 3 : (map.size() > 3 && map[0] == 'E') ? 3 : 0;
  // One to five digits must follow the row, so the number stays below 100000 and cannot overflow.
  if (digits == 0 || map.size() <= digits || map.size() > digits + 5) {
    return std::nullopt;
  }
  unsigned long number = 0;
  for (const char c : map.substr(digits)) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    number = number * 10 + static_cast<unsigned long>(c - '0');
  }
  return std::pair{map.substr(0, digits), number};
}

bool follows(const std::string& map, const std::string& before) {
  const auto place = placeOf(map);
  const auto previous = placeOf(before);
  return place && previous && place->first == previous->first &&
         place->second == previous->second + 1;
}

}  // namespace

std::string mapRanges(const std::vector<std::string>& maps) {
  std::string out;
  for (std::size_t first = 0; first < maps.size();) {
    std::size_t last = first;
    // Each name is held against the one just before it; a name without a place ends the run and
    // stands alone.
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

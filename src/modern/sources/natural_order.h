// The order in which people sort names: letter case ignored and a run of digits compared by its
// value, so "map2" comes before "map10" and "Map3" between them. Names that this order holds
// equal ("map01" and "map1", "A" and "a") are put in the order of their bytes, so that a folder
// is walked the same way every time.
#pragma once

#include <string_view>

namespace wadroll {

// Below zero when `a` comes before `b`, zero only for the same bytes, above zero after.
int naturalCompare(std::string_view a, std::string_view b);

inline bool naturalLess(std::string_view a, std::string_view b) {
  return naturalCompare(a, b) < 0;
}

}  // namespace wadroll

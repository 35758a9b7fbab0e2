/*
 * Checks the accepted lengths of both name forms at their edges, and that near misses such as
 * MAPINFO or a lower-case name have no place.
 */
#include "reading/addon/map_names.h"

#include <gtest/gtest.h>

#include <string>

namespace wadroll {
namespace {

// MapPlace's defaulted equality compares all three members, so a right number in the wrong row
// fails too.
TEST(MapNames, AMapsNameGivesItsRowAndNumber) {
  const std::pair<std::string, std::optional<MapPlace>> cases[] = {
      {"MAP01", MapPlace{true, 0, 1}},
      {"MAP32", MapPlace{true, 0, 32}},
      {"MAP100", MapPlace{true, 0, 100}},
      {"E1M1", MapPlace{false, 1, 1}},
      {"E4M9", MapPlace{false, 4, 9}},
      {"E1M10", MapPlace{false, 1, 10}},
      // Too short, too long, not digits, not the engines' letters, not upper case.
      {"MAP1", std::nullopt},
      {"MAP123456", std::nullopt},
      {"MAP0A", std::nullopt},
      {"MAPINFO", std::nullopt},
      {"E1M", std::nullopt},
      {"E1M123", std::nullopt},
      {"EXM1", std::nullopt},
      {"E1X1", std::nullopt},
      {"D_E1M1", std::nullopt},
      {"map01", std::nullopt},
  };
  // Printing the name identifies the failing row.
  for (const auto& [name, place] : cases) {
    EXPECT_EQ(mapPlace(name), place) << name;
  }
}

}  // namespace
}  // namespace wadroll

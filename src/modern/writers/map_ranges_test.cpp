#include "modern/writers/map_ranges.h"

#include <gtest/gtest.h>

namespace wadroll {
namespace {

TEST(MapRanges, JoinsMapsThatFollowEachOther) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, ""},
      {{"MAP07"}, "MAP07"},
      {{"MAP01", "MAP02"}, "MAP01-MAP02"},
      {{"MAP01", "MAP02", "MAP03", "MAP05", "MAP31", "MAP32"}, "MAP01-MAP03, MAP05, MAP31-MAP32"},
      // Episodes are rows of their own: E1M9 is not followed by E2M1.
      {{"E1M8", "E1M9", "E2M1", "E2M2", "MAP01"}, "E1M8-E1M9, E2M1-E2M2, MAP01"},
      {{"MAP09", "MAP10", "MAP99", "MAP100"}, "MAP09-MAP10, MAP99-MAP100"},
  };
  for (const auto& [maps, shown] : cases) {
    EXPECT_EQ(mapRanges(maps), shown) << ::testing::PrintToString(maps);
  }
}

}  // namespace
}  // namespace wadroll

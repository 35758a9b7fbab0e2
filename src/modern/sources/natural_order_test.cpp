#include "modern/sources/natural_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace wadroll {
namespace {

TEST(NaturalOrder, SortsNamesAsAPersonDoes) {
  // Each comes before the next.
  const std::vector<std::string> sorted = {
      "0", "00", "01", "1", "2", "10",
      // Digit runs of any length, by value.
      "99999999999999999999", "100000000000000000000",
      // Letter case only parts names that are otherwise the same, upper case first as in bytes.
      "_a", "A", "a", "e1m1", "E1M2", "e1m10", "e2m1",
      // Whatever follows a number decides after it: a blank, the extension's dot, a letter.
      "map 2", "map2", "map2.txt", "map2a.txt", "Map3", "map010", "map10", "zz",
      // Bytes above ASCII have no case and come after it.
      "\xc3\x89", "\xc3\xa9"};
  for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
    EXPECT_LT(naturalCompare(sorted[i], sorted[i + 1]), 0) << sorted[i] << " < " << sorted[i + 1];
    EXPECT_GT(naturalCompare(sorted[i + 1], sorted[i]), 0) << sorted[i + 1] << " > " << sorted[i];
  }
  std::vector<std::string> shuffled = sorted;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  std::sort(shuffled.begin(), shuffled.end(), naturalLess);
  EXPECT_EQ(shuffled, sorted);
}

TEST(NaturalOrder, HoldsOnlyTheSameBytesEqual) {
  EXPECT_EQ(naturalCompare("", ""), 0);
  EXPECT_EQ(naturalCompare("Map07.txt", "Map07.txt"), 0);
  EXPECT_LT(naturalCompare("", "a"), 0);
  EXPECT_NE(naturalCompare("map01", "map1"), 0);
  EXPECT_NE(naturalCompare("MAP", "map"), 0);
}

}  // namespace
}  // namespace wadroll

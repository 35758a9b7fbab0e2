/*
 * Feeds short literal texts to mapSectionsOf and bannerTitleOf and compares the results with
 * values written beside each text. The three tests share no state: one holds texts with sections
 * of two maps or more, one texts that must give none, and one the words found above a given line.
 * readAddOn joins the two functions by passing firstLine on as beforeLine, so both count lines
 * from 1.
 */
#include "reading/addon/map_sections.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace wadroll {
namespace {

std::string lines(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (const std::string_view part : parts) {
    joined.append(part).push_back('\n');
  }
  return joined;
}

// The fourth text names MAP01 twice: the Map field starts its section and the list further on only
// adds "Hall", so two levels come out and not three, and firstLine stays 1. "[MAP 03]" must come
// out as "MAP03", without its blank.
TEST(MapSections, EachMapsTitleAndAuthor) {
  const struct {
    const char* what;
    std::string file;
    std::vector<Level> levels;
    std::size_t firstLine;
  } cases[] = {
      {"the template's labels under each map's number",
       lines({"=== Keep ===", "Map #  : MAP01", "Title  : Hall", "Author : Ann", "",
              "Map #  : MAP02", "Title  : Crypt", "Author : Bob"}),
       {{"MAP01", "Hall", "Ann"}, {"MAP02", "Crypt", "Bob"}},
       2},
      {"headings of marks and labels of the file's own",
       lines({"Title : Keep", "-=-=|Map01|=-=-", "Level name : Hall", "Author(s) : Ann",
              "-=-=|Map02|=-=-", "Name:\t\t: Crypt", "Mapper : Bob"}),
       {{"MAP01", "Hall", "Ann"}, {"MAP02", "Crypt", "Bob"}},
       2},
      {"a list of maps with their titles and authors",
       lines({"Maps :", "  MAP01 - Hall", "  E1M2: \"Crypt\" by Bob", "  [MAP 03] Tower (by Carl)",
              "  MAP04 - Gate by Dan"}),
       {{"MAP01", "Hall", ""}, {"E1M2", "Crypt", "Bob"}, {"MAP03", "Tower", "Carl"},
        {"MAP04", "Gate", "Dan"}},
       2},
      {"the Map field and the list further on name one map once",
       lines({"Map # : MAP01", "Bugs  : none", "  MAP01: \"Hall\"", "  MAP02: \"Crypt\""}),
       {{"MAP01", "Hall", ""}, {"MAP02", "Crypt", ""}},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const MapSections sections = mapSectionsOf(c.file);
    EXPECT_EQ(sections.levels, c.levels);
    EXPECT_EQ(sections.firstLine, c.firstLine);
  }
}

// Naming a map does not make a section: ranges, sentences about maps and the names of music files
// give none. The last text heads two places with MAP01, which is still one map.
TEST(MapSections, NoSectionsWhereNoTwoMapsHaveTheirOwn) {
  const char* const files[] = {
      "Title : Keep\nMap # : MAP01\nDescription : MAP01 is a castle.\n",
      "Map # : MAP01-MAP32\n",
      "Description : A castle.\n  MAP03 has a glitch, MAP05 is hard.\n",
      "  MAP01-05 are easy\n  MAP06-13 are hard\n",
      "Music :\n  MAP01 - Lands_17.mid\n  MAP02 - coldwires.mid\n",
      "Map # : MAP01\nTitle : Hall\n\nMAP01 - Hall again\n",
  };
  for (const char* file : files) {
    const MapSections sections = mapSectionsOf(file);
    EXPECT_TRUE(sections.levels.empty()) << file;
    EXPECT_EQ(sections.firstLine, 0u) << file;
  }
}

TEST(MapSections, TheBannerAboveTheSections) {
  const struct {
    const char* file;
    std::size_t before;
    const char* title;
  } cases[] = {
      {"\n=========\n==== Alien Keep ====\nMap # : MAP01\n", 4, "Alien Keep"},
      {"   A L | E N S\n   ======\nby Ann\n", 3, "A L | E N S"},
      {"Author : Ann\n* The Keep *\n", 3, "The Keep"},
      {"=====\nMap # : MAP01\nThe Keep\n", 2, ""},  // no words above the first section
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bannerTitleOf(c.file, c.before), c.title) << c.file;
  }
}

}  // namespace
}  // namespace wadroll

/*
 * Checks the page's reading of dates, games, marks and descriptions against tables of field text
 * and expected results. Each table is walked with EXPECT, so one wrong row doesn't hide the rows
 * after it, and a failing row prints its input where the table has one. The rows do not depend on
 * each other.
 */
#include "writers/page_record.h"

#include <gtest/gtest.h>

#include "support/addon_records.h"

namespace wadroll {
namespace {

using enum loose::Field;

// In "January, the 26nd 2013" the words after the month are skipped and 26 and 2013 remain.
// "10-31-16 (2.0.3)" loses its remark before any number is read; a year alone gets 0000 for month
// and day.
TEST(PageRecord, DatesAsWrittenInRealReleases) {
  const struct {
    const char* date;
    const char* key;
  } cases[] = {
      {"2024-05-24", "20240524"},
      {"2017 - 06 -07", "20170607"},
      {"08/23/2015", "20150823"},
      {"19/11/17", "20171119"},
      {"9.21.2008", "20080921"},
      {"10-31-16 (2.0.3)", "20161031"},
      {"11/7/13 (finalized 12/22/13)", "20131107"},
      {"May 8, 2016 (version 1)", "20160508"},
      {"27 May 2017", "20170527"},
      {"14th Aug 2008", "20080814"},
      {"January, the 26nd 2013", "20130126"},
      {"v1.0: May 1, 2019", "20190501"},
      {"December 2019", "20191200"},
      {"06/1995", "19950600"},
      {"1994", "19940000"},
      {"", ""},
      {"???", ""},
      {"N/a", ""},
      {"--/--/----", ""},
      {"13/13/13", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dateKey(c.date), c.key) << c.date;
  }
}

// The order of the checks matters here: "DOOM / DOOM2" squeezes to "doomdoom2" and must not stop
// at "Doom", and the row that also names Plutonia must not become "Final Doom".
TEST(PageRecord, GameGroups) {
  const struct {
    const char* game;
    const char* group;
  } cases[] = {
      {"Doom 2", "Doom II"},
      {"DOOM2", "Doom II"},
      {"Doom II Hell on Earth", "Doom II"},
      {"DOOM / DOOM2", "Doom II"},
      {"Doom 2 (compatible with Ultimate Doom, Plutonia, TNT, etc.)", "Doom II"},
      {"Ultimate Doom", "Doom"},
      {"DOOM 1", "Doom"},
      {"TNT", "Final Doom"},
      {"Plutonia", "Final Doom"},
      {"Heretic", "Heretic"},
      {"HEXEN", "Hexen"},
      {"Quake 2", "Other"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gameGroup(c.game), c.group) << c.game;
  }
}

// "Designed for" counts as a yes, but the unchanged "Yes/No" does not. A bare "32" names new
// levels, while "None" and "-" name nothing.
TEST(PageRecord, MarksFromTheAnswers) {
  const AddOn addOn = testing::makeAddOn("a.txt", {{SinglePlayer, "Designed for"},
                                                   {Cooperative, "Yes/No"},
                                                   {Deathmatch, "No"},
                                                   {NewLevels, "32"},
                                                   {Sounds, "None"},
                                                   {Music, "new tracks"},
                                                   {Graphics, "-"}});
  // Codes are joined in table order, so this checks the order of the marks as well as which are
  // earned.
  std::string earned;
  for (const PageMark& mark : pageMarks()) {
    if (hasMark(addOn, mark)) {
      earned += std::string(mark.code) + ' ';
    }
  }
  EXPECT_EQ(earned, "SP Lvl Mus ");
}

// The drawing is caught by its run of underscores, the MAP table by its four blanks. The last two
// rows stay just below the limits: one list item, and art on a single line.
TEST(PageRecord, DescriptionLayout) {
  const struct {
    const char* text;
    DescriptionLayout layout;
  } cases[] = {
      {"A castle with a crypt.", DescriptionLayout::Prose},
      {"A castle with a crypt. It is\nlarge, dark and full of imps.\n\nHave fun!",
       DescriptionLayout::Prose},
      {"Features:\n- new sky\n- new music\n", DescriptionLayout::Monospace},
      {"1. Enter\n2. Survive\n", DescriptionLayout::Monospace},
      {"  _____\n |     |\n |_____|\n", DescriptionLayout::Monospace},
      {"MAP01    Entryway\nMAP02    Underhalls\n", DescriptionLayout::Monospace},
      {"\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90\nbox\n", DescriptionLayout::Monospace},
      {"- only one dash line\nand prose", DescriptionLayout::Prose},
      {"=== one line ===", DescriptionLayout::Prose},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(descriptionLayout(c.text), c.layout) << c.text;
  }
}

}  // namespace
}  // namespace wadroll

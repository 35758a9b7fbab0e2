/*
 * Checks the page's readings of add-on fields through the public functions alone: tables of sample
 * texts for game groups, description layouts and description blocks, and one made-up add-on for
 * the marks. Each table loop streams its input into the failure message, so a failing row can be
 * told from the rest.
 */
#include "modern/writers/page_record.h"

#include <gtest/gtest.h>

#include "support/addon_records.h"

namespace wadroll {
namespace {

using enum loose::Field;

TEST(PageRecord, GameGroups) {
  // Several rows hold more than one name and so pin the order of the tests: "DOOM / DOOM2"
  // squeezes to "doomdoom2", and the row naming Plutonia and TNT must still give "Doom II".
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

TEST(PageRecord, MarksFromTheAnswers) {
  // "Designed for" must read as yes and "Yes/No" must not. Dehacked and Demos are left unset and
  // must earn nothing.
  const AddOn addOn = testing::makeAddOn("a.txt", {{SinglePlayer, "Designed for"},
                                                   {Cooperative, "Yes/No"},
                                                   {Deathmatch, "No"},
                                                   {NewLevels, "32"},
                                                   {Sounds, "None"},
                                                   {Music, "new tracks"},
                                                   {Graphics, "-"}});
  // Joined in table order, so the expected string checks the order of the marks as well as which
  // are earned.
  std::string earned;
  for (const PageMark& mark : pageMarks()) {
    if (hasMark(addOn, mark)) {
      earned += std::string(mark.code) + ' ';
    }
  }
  EXPECT_EQ(earned, "SP Lvl Mus ");
}

TEST(PageRecord, DescriptionLayout) {
  // The last two rows sit just under the limits: one list line of two, and one art line with no
  // second line beside it.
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

TEST(PageRecord, DescriptionBlocks) {
  using K = DescriptionBlock::Kind;
  // The rows cover rejoined prose with stray blanks, a heading kept with its list, art whose first
  // indent must survive, and an empty text that gives no blocks.
  const struct {
    const char* text;
    std::vector<std::pair<K, std::string>> blocks;
  } cases[] = {
      {"A castle with a crypt. It is\n  large, dark and full  \nof imps.\n\n\nHave fun!",
       {{K::Paragraph, "A castle with a crypt. It is large, dark and full of imps."},
        {K::Paragraph, "Have fun!"}}},
      {"Features:\n- new sky\n- new music\n\nEnjoy",
       {{K::List, "Features:\n- new sky\n- new music"}, {K::Paragraph, "Enjoy"}}},
      {"  _____\n |     |\n |_____|\n", {{K::Art, "  _____\n |     |\n |_____|"}}},
      {"MAP01    Entryway\nMAP02    Underhalls", {{K::Art, "MAP01    Entryway\nMAP02    Underhalls"}}},
      {"=== one line ===", {{K::Paragraph, "=== one line ==="}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    // Copied into pairs because DescriptionBlock declares no == of its own, while pairs compare
    // kind and text together.
    std::vector<std::pair<K, std::string>> blocks;
    for (const DescriptionBlock& block : descriptionBlocks(c.text)) {
      blocks.emplace_back(block.kind, block.text);
    }
    EXPECT_EQ(blocks, c.blocks) << c.text;
  }
}

}  // namespace
}  // namespace wadroll

/*
 * Pins down how single lines are read, mostly through tables of a line and its expected result.
 * The tests go from label lines in both wordings, through the word form behind them, to
 * continuation lines, rulers, headings, wrapped labels and tabs. The lines hold blanks and no tabs
 * except in the last test, as the functions expect. Where the two wordings part, a row carries
 * both results, so a change meant for one of them shows when it moves the other.
 */
#include "reading/loose/template_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace wadroll::loose {
namespace {

using enum Field;

// Read with the default, exact wording. The rows without a value are the ways a line fails to be a
// label line: an unknown label without padding, an indented line, no colon, nothing before the
// colon, and an empty line.
TEST(TemplateLines, WhatALineIsToTheTemplate) {
  const struct {
    const char* line;
    Field field;
    const char* value;  // for a label line
  } cases[] = {
      {"Title                   : Castle Keep", Title, "Castle Keep"},
      {"TITLE:Castle Keep  ", Title, "Castle Keep"},
      {"*Title : starred", Title, "starred"},
      {"File name : keep.wad", FileName, "keep.wad"},
      {"Episode and Level #     : E1M1", Map, "E1M1"},
      {"Map # : MAP07", Map, "MAP07"},
      {"Author(s) : Ann", Author, "Ann"},
      {"E-mail address : a@b.c", Email, "a@b.c"},
      {"Additional Credits to   : id", Credits, "id"},
      {"Deathmatch 2-8 Player   : Yes", Deathmatch, "Yes"},
      {"Sound track : mine", Music, "mine"},
      {"Editor(s) used          : DB2", Editors, "DB2"},
      {"Known Bugs              : none", Bugs, "none"},
      {"Home page: https://example.org", Homepage, "https://example.org"},
      {"Frobnication level      : high", OtherLabel, "high"},  // padded before its colon
      {"Note: it floods.", NoLabel, nullptr},                  // a sentence, not a label
      {"   Music: Fortress 2", NoLabel, nullptr},              // indented: text
      {"no colon at all", NoLabel, nullptr},
      {": a bare colon", NoLabel, nullptr},
      {"", NoLabel, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const LabelLine label = labelLineOf(c.line);
    EXPECT_EQ(label.field, c.field);
    // A null value marks the rows that are no label lines. valueIn must not be asked there: on the
    // empty line its substr would throw.
    if (c.value != nullptr) {
      EXPECT_EQ(label.valueIn(c.line), c.value);
    }
  }
}

// Most rows are unknown to the exact reading and named by their words. "PRIMARY  PURPOSE" fails
// exactly because of its second inner blank. "E-mail Addresses  " is OtherLabel there, as no
// wording matches but two blanks pad it, while its words "email address" give Email.
TEST(TemplateLines, LabelsReadByTheirWords) {
  const struct {
    const char* line;
    Field exact;  // as /TIDY and /LINT read it
    Field words;  // as the modern form reads it
  } cases[] = {
      {"Advanced engine needed  : Boom", Engine, Engine},
      {"Engine(s) needed: GZDoom", NoLabel, Engine},
      {"Source Port: Eternity", NoLabel, Engine},
      {"Ports Utilized : PrBoom+", NoLabel, Engine},
      {"Doom Port: ZDoom", NoLabel, Engine},
      {"Requires: Boom", NoLabel, Engine},
      {"Primary purpose : Single play", Purpose, Purpose},
      {"PRIMARY  PURPOSE: Single play", NoLabel, Purpose},
      {"E-mail: a@b.c", NoLabel, Email},
      {"E-Mail: a@b.c", NoLabel, Email},
      {"Email: a@b.c", NoLabel, Email},
      {"Email Address(es): a@b.c", NoLabel, Email},
      {"E-mail Addresses  : a@b.c", OtherLabel, Email},
      {"Maps Replaced: MAP01", NoLabel, Map},
      {"Level(s) Replaced: E1M1", NoLabel, Map},
      {"Levels Replaced: E1M1", NoLabel, Map},
      {"Map Number: 07", NoLabel, Map},
      {"Map: MAP07", NoLabel, Map},
      {"Maps: MAP01-MAP32", NoLabel, Map},
      {"Level#: 3", NoLabel, Map},
      {"Date Completed: 1995", NoLabel, ReleaseDate},
      {"Date Released: 1995", NoLabel, ReleaseDate},
      {"Completion Date: 1995", NoLabel, ReleaseDate},
      {"Date of release: 1995", NoLabel, ReleaseDate},
      {"Release: 1995", NoLabel, ReleaseDate},
      {"Bugs: none", NoLabel, Bugs},
      {"Known bug: none", NoLabel, Bugs},
      {"Special Thanks: id", NoLabel, Credits},
      {"Thx goes to: id", NoLabel, Credits},
      {"Additional thanks to: id", NoLabel, Credits},
      {"Additionnal Credits to: id", NoLabel, Credits},
      {"Thanks to: id", Credits, Credits},
      {"Testers: Bob", NoLabel, Credits},
      {"Editor Used: DEU", NoLabel, Editors},
      {"Tools Used:     DETH", NoLabel, Editors},
      {"Tools(s) used: DETH", NoLabel, Editors},
      {"IWAD: DOOM2.WAD", NoLabel, Game},
      {"IWAD Needed: DOOM2.WAD", NoLabel, Game},
      {"Game Version Required: 1.9", NoLabel, Game},
      {"Authors & Contributors: Ann", NoLabel, Author},
      {"Filename(s): keep.wad", NoLabel, FileName},
      {"Home page: http://x", Homepage, Homepage},
      {"Web site: http://x", NoLabel, Homepage},
      {"Web sites: idgames", OtherLabel, OtherLabel},  // where to get the file, not a home page
      {"Copyright / Permissions: none", NoLabel, Permissions},
      {"Title..........: Keep", NoLabel, Title},
      {"Frobnication.....: high", NoLabel, OtherLabel},  // padded by dots
      {"Note: it floods.", NoLabel, NoLabel},
      {"http://example.org", NoLabel, NoLabel},
  };
  // Both readings of the same line are checked together, so a new row in kWordLabels can be seen
  // to leave the exact one as it was.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(labelLineOf(c.line).field, c.exact);
    EXPECT_EQ(labelLineOf(c.line, Wording::Words).field, c.words);
  }
}

// The rows cover the rules one by one: "(es)" dropped, "#" and "/" ending a word, "bonus" kept
// because of its "us", "utilities" turned into "utility". In "(2-4 players)" the parenthesis is
// too long to be a plural ending, so its words stay, and the hyphen between the digits goes, which
// gives "24 player".
TEST(TemplateLines, ALabelsWords) {
  const struct {
    const char* label;
    const char* words;
  } cases[] = {
      {"E-Mail Address(es)", "email address"},
      {"Misc. Author Info", "misc author info"},
      {"Level#", "level"},
      {"Authors & Contributors", "author contributor"},
      {"Utilities used", "utility used"},
      {"Bonus levels", "bonus level"},
      {"Co-op  (2-4 players)", "coop 24 player"},
      {"Dehacked/BEX patch", "dehacked bex patch"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(labelWords(c.label), c.words);
  }
}

// Read exactly. "==" is one mark short of the three that make a ruler, so it is text, and the
// indented "Music:" is text because a label has to start in the first column.
TEST(TemplateLines, WhichLinesCarryAValueOn) {
  const struct {
    const char* line;
    const char* text;  // nullptr: the line ends the value
  } cases[] = {
      {"                          a hidden crypt.  ", "a hidden crypt."},
      {"                        : more text", "more text"},
      {"at the margin", "at the margin"},
      {"   Music: Fortress 2", "Music: Fortress 2"},
      {"", nullptr},
      {"     ", nullptr},
      {"Author                  : Ann", nullptr},
      {"=====================", nullptr},
      {"~~~", nullptr},
      {"\xC4\xC4\xC4\xC4", nullptr},                      // code page 437 box drawing
      {"\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80", nullptr},  // the same in UTF-8
      {"==", "=="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string_view text;
    EXPECT_EQ(continuationText(c.line, text), c.text != nullptr);
    if (c.text != nullptr) {
      EXPECT_EQ(text, c.text);
    }
    // The form that also gives the line's label agrees with both.
    std::string_view same;
    // Starts with a field and a colon that no row expects, so the test fails if the function
    // leaves `label` untouched on some path, such as the one for a blank line.
    LabelLine label{Title, 99};
    EXPECT_EQ(continuationText(c.line, same, label), c.text != nullptr);
    // Compared for lines that end the value as well: both forms leave the trimmed line in the text
    // even when they return false.
    EXPECT_EQ(same, text);
    EXPECT_EQ(label.field, labelLineOf(c.line).field);
    EXPECT_EQ(label.colon, labelLineOf(c.line).colon);
  }
}

// ":P." loses its colon in the exact reading but keeps it by words, as it stands at the margin
// with no blank after the colon. "= = = = = =" does not open with three equal characters, so only
// the count of its six marks, made when reading by words, turns it into a ruler.
TEST(TemplateLines, ReadByWordsAColonAtTheMarginIsTextAndSpacedRulesAreRulers) {
  const struct {
    const char* line;
    const char* exact;  // nullptr: the line ends the value
    const char* words;
  } cases[] = {
      {":P.", "P.", ":P."},
      {": more", "more", "more"},
      {"                        :more", "more", "more"},
      {"_ ____ _ _ _", "_ ____ _ _ _", nullptr},
      {"= = = = = =", "= = = = = =", nullptr},
      {"- two -", "- two -", "- two -"},
      // Words between marks are text read by words; the classic reading keeps its rule.
      {"*** PLAY ON HMP ***", nullptr, "*** PLAY ON HMP ***"},
      {"***************", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Runs each row through both wordings; the text is compared only where the line is expected to
    // carry the value on.
    for (const Wording wording : {Wording::Exact, Wording::Words}) {
      const char* expected = wording == Wording::Exact ? c.exact : c.words;
      std::string_view text;
      EXPECT_EQ(continuationText(c.line, text, wording), expected != nullptr);
      if (expected != nullptr) {
        EXPECT_EQ(text, expected);
      }
    }
  }
}

// The headings without a field fail at different steps: "* What is included *" has its marks but
// no known words, "=============" has no words at all, and "Description" has no mark in front.
TEST(TemplateLines, HeadingsAndWrappedLabelsNameTheirFields) {
  const struct {
    const char* line;
    Field field;
  } headings[] = {
      {"===== Description =====", Field::Description},
      {"-- Credits --", Field::Credits},
      {"* Copyright / Permissions *", Field::Permissions},
      {"==[ Known Bugs ]==", Field::Bugs},
      {"* What is included *", Field::NoLabel},
      {"=============", Field::NoLabel},
      {"Description", Field::NoLabel},
  };
  for (const auto& c : headings) {
    EXPECT_EQ(fieldOfHeading(c.line), c.field) << c.line;
  }
  // "Other files by " passes although it ends in a blank, because only its words are compared.
  // "Other files by: x" fails for its colon alone: a line with a colon is not the first part of a
  // wrapped label.
  const struct {
    const char* line;
    bool starts;
  } wrapped[] = {
      {"Other files by ", true},
      {"Advanced engine", true},
      {"Other than that it floods.", false},
      {"Other files by author", false},  // a whole label, not its start
      {"Other files by: x", false},
  };
  for (const auto& c : wrapped) {
    EXPECT_EQ(startsALabel(c.line), c.starts) << c.line;
  }
}

// From column 5 the three tabs reach 8, 16 and 24, which puts the colon in the column where the
// template has it.
TEST(TemplateLines, TabsExpandToStopsOfEight) {
  std::string store;
  EXPECT_EQ(tabsExpanded("Title\t\t\t: x", store), "Title                   : x");
  // Uses the same store again, so text left over from the first call would show up here.
  EXPECT_EQ(tabsExpanded("ab\tc", store), "ab      c");
  const std::string_view plain = "no tab";
  // Compares the pointers and not the text: a line without tabs must come back as the very same
  // view, not as a copy in the store.
  EXPECT_EQ(tabsExpanded(plain, store).data(), plain.data());
}

}  // namespace
}  // namespace wadroll::loose

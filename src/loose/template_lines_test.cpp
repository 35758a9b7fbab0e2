/*
 * Tests the line rules on their own, without a file or an entry: which field a line's label names,
 * which lines continue a value, and how tabs expand. The first two run over tables of single
 * lines, and the second also checks that both forms of continuationText agree with each other and
 * with labelLineOf.
 */
#include "loose/template_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace wadroll::loose {
namespace {

using enum Field;

// "Frobnication level" and "Note" are both unknown labels; only the blanks before the colon make
// the first a template line.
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
      {"Home page: https://example.org", OtherLabel, "https://example.org"},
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
    // Rows without a label skip valueIn: for the empty line, colon is 0 and the substr from 1
    // would throw.
    if (c.value != nullptr) {
      EXPECT_EQ(label.valueIn(c.line), c.value);
    }
  }
}

// "Music: Fortress 2" is a known label, but its indent makes it text. "==" and "~~~" stand on
// either side of the three-character minimum for a ruler.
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
      {"\xC4\xC4\xC4\xC4", nullptr},                          // code page 437 box drawing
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
    // Starts from values no row yields, so a call that left `label` untouched would fail the
    // checks below, blank lines included.
    LabelLine label{Title, 99};
    EXPECT_EQ(continuationText(c.line, same, label), c.text != nullptr);
    EXPECT_EQ(same, text);
    EXPECT_EQ(label.field, labelLineOf(c.line).field);
    EXPECT_EQ(label.colon, labelLineOf(c.line).colon);
  }
}

// "Title" is 5 characters, so three tabs add 3, 8 and 8 blanks and the colon lands at index 24.
// `store` is reused on purpose: the second call must not keep the first one's text.
TEST(TemplateLines, TabsExpandToStopsOfEight) {
  std::string store;
  EXPECT_EQ(tabsExpanded("Title\t\t\t: x", store), "Title                   : x");
  EXPECT_EQ(tabsExpanded("ab\tc", store), "ab      c");
  const std::string_view plain = "no tab";
  // Equal pointers show that a line without tabs is returned as it is, not copied into `store`.
  EXPECT_EQ(tabsExpanded(plain, store).data(), plain.data());
}

}  // namespace
}  // namespace wadroll::loose

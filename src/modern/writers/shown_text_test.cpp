#include "modern/writers/shown_text.h"

#include <gtest/gtest.h>

#include <string>

#include "reading/charset/text_decoding.h"

namespace wadroll {
namespace {

TEST(ShownText, WhatAScreenWouldObeyIsShownAsItsCodePoint) {
  const struct {
    std::string text;
    const char* shown;
  } cases[] = {
      {"Castle Keep", "Castle Keep"},
      {"two\nlines", "two\nlines"},
      {"\x1B[2J\x1B]0;title\x07", "\\u{1B}[2J\\u{1B}]0;title\\u{7}"},
      {"overwritten\rby this", "overwritten\\u{D}by this"},
      {"tab\there", "tab\\u{9}here"},
      {std::string("nul\0byte", 8), "nul\\u{0}byte"},
      {"del\x7F", "del\\u{7F}"},
      {"\xC2\x9B"
       "31m",
       "\\u{9B}31m"},  // the one-character CSI of C1
      {"\xC2\x85", "\\u{85}"},
      {"\xC2\xA0nbsp", "\xC2\xA0nbsp"},  // U+00A0 is the first character past C1
      {"abc\xE2\x80\xAE"
       "def",
       "abc\\u{202E}def"},
      {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD", "\\u{202A}\\u{202B}\\u{202C}\\u{202D}"},
      {"\xE2\x81\xA6x\xE2\x81\xA9\xE2\x81\xA7\xE2\x81\xA8",
       "\\u{2066}x\\u{2069}\\u{2067}\\u{2068}"},
      {"\xE2\x80\x8F", "\xE2\x80\x8F"},  // a mark, not an embedding: it stays
      {"\xEF\xBF\xBE\xEF\xB7\x90", "\\u{FFFE}\\u{FDD0}"},
      {"\xF4\x8F\xBF\xBF", "\\u{10FFFF}"},
      {"\xF0\x9F\x98\x80 \xE4\xB8\xAD \xC3\xA9", "\xF0\x9F\x98\x80 \xE4\xB8\xAD \xC3\xA9"},
      {"bad\xFF"
       "byte",
       "bad\xEF\xBF\xBD"
       "byte"},
      {"cut\xE2\x80", "cut\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // an overlong "/"
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"\xFF\x1B", "\xEF\xBF\xBD\\u{1B}"},
      {"back\\slash \\u{41}", "back\\slash \\u{41}"},
      // At the ends of the runs copied whole: first, last, side by side, beside a character.
      {"\x1B"
       "first",
       "\\u{1B}first"},
      {"last\x7F", "last\\u{7F}"},
      {"\x01\x02\xFF\xFE", "\\u{1}\\u{2}\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xC3\xA9\x1B\xC3\xA9", "\xC3\xA9\\u{1B}\xC3\xA9"},
      {"\xC3\xA9\xFF", "\xC3\xA9\xEF\xBF\xBD"},
      {"\xE2\x80\xAE\xC2\x9B", "\\u{202E}\\u{9B}"},
      {"\xF0\x9F\x98", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // cut by the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    const std::string shown = shownText(c.text);
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(isValidUtf8(shown));
  }
}

TEST(ShownText, EachWayOfShowing) {
  const ShownAs bidiKept = {.bidi = Bidi::Kept};
  const ShownAs oneLine = {.lineFeeds = LineFeeds::Shown};
  const ShownAs page = {.bidi = Bidi::Kept, .markup = Markup::Html};
  const struct {
    ShownAs as;
    std::string text;
    const char* shown;
  } cases[] = {
      {bidiKept,
       "a\xE2\x80\xAE"
       "b\x1B",
       "a\xE2\x80\xAE"
       "b\\u{1B}"},
      {bidiKept,
       "a\xE2\x81\xA6"
       "b\xC2\x9B",
       "a\xE2\x81\xA6"
       "b\\u{9B}"},
      {oneLine, "one\ntwo\r", "one\\u{A}two\\u{D}"},
      {oneLine, "\xE2\x80\xAE\n", "\\u{202E}\\u{A}"},
      {page, "<b>&amp;</b>\n\xE2\x80\xAE\x1B\xFF>",
       "&lt;b&gt;&amp;amp;&lt;/b&gt;\n\xE2\x80\xAE\\u{1B}\xEF\xBF\xBD&gt;"},
      {{}, "<b>&amp;</b>", "<b>&amp;</b>"},
      {{.tabsAndReturns = TabsAndReturns::Kept}, "a\tb\r\n\x1B\x0B", "a\tb\r\n\\u{1B}\\u{B}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(shownText(c.text, c.as), c.shown);
  }
}

// Plain text goes eight bytes at a time: a byte that must be shown is found at every place of
// its group, and the bytes beside the ones that end a run are kept.
TEST(ShownText, EveryPlaceInAGroupOfBytes) {
  const ShownAs page = {.bidi = Bidi::Kept, .markup = Markup::Html};
  const ShownAs oneLine = {.lineFeeds = LineFeeds::Shown};
  const struct {
    ShownAs as;
    std::string byte;
    std::string shown;
  } cases[] = {
      {{}, "\x1B", "\\u{1B}"},
      {{}, "\x1F", "\\u{1F}"},
      {{}, std::string(1, '\0'), "\\u{0}"},
      {{}, "\x7F", "\\u{7F}"},
      {{}, "\xFF", "\xEF\xBF\xBD"},
      {{}, "\x80", "\xEF\xBF\xBD"},
      {{}, "\n", "\n"},
      {oneLine, "\n", "\\u{A}"},
      {page, "&", "&amp;"},
      {page, "<", "&lt;"},
      {page, ">", "&gt;"},
      {{}, " ", " "},
      {{}, "~", "~"},
      {page, "%", "%"},
      {page, "=", "="},
      {page, "?", "?"},
      {page, "'", "'"},
      {page, "\xC3\xA9", "\xC3\xA9"},
  };
  for (const auto& c : cases) {
    for (std::size_t at = 0; at <= 20; ++at) {
      SCOPED_TRACE(testing::Message() << c.shown << " at " << at);
      const std::string before(at, 'a');
      const std::string after(20 - at, 'z');
      EXPECT_EQ(shownText(before + c.byte + after, c.as), before + c.shown + after);
    }
  }
}

// Standard error shows a name as the text output shows a path: on one line, and nothing in it
// that a terminal would obey or reorder.
TEST(ShownText, NamesOnStandardError) {
  const struct {
    std::string name;
    const char* shown;
  } cases[] = {
      {"", "''"},
      {"maps/keep.txt", "maps/keep.txt"},
      {"csi\xC2\x9B" "2J.txt", "csi\\u{9B}2J.txt"},
      {"maps/\xE2\x80\xAEtxt.exe", "maps/\\u{202E}txt.exe"},
      {"\xE2\x81\xA6x\xE2\x81\xA9", "\\u{2066}x\\u{2069}"},
      {"\xE2\x80\x8F" "mark", "\xE2\x80\x8F" "mark"},
      {"esc\x1B[2J\nline\r\ttab", "esc\\u{1B}[2J\\u{A}line\\u{D}\\u{9}tab"},
      {"caf\xE9", "caf\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(shownName(c.name), c.shown);
  }
}

TEST(ShownText, ValidUtf8ReplacesOnlyWhatIsNoCharacter) {
  std::string out = "kept:";
  appendValidUtf8(out, "\x1B\r\n\xE2\x80\xAE\xFF\xC3\xA9");
  EXPECT_EQ(out, "kept:\x1B\r\n\xE2\x80\xAE\xEF\xBF\xBD\xC3\xA9");
}

}  // namespace
}  // namespace wadroll

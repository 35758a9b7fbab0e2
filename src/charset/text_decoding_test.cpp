/*
 * Checks the choice of a character set, the decoding to UTF-8 and the UTF-8 helpers against tables
 * of byte strings with known results, then against real files. A set is chosen by chooseEncoding
 * for a single text, or by chosenEncoding from an EncodingEvidence that addEvidence has filled
 * text by text, so a new file or case needs new evidence. The tests compare sets by the names from
 * nameOf. The real files are optional, and their test is skipped without them.
 */
#include "charset/text_decoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/real_corpus.h"
#include "support/temp_dir.h"

namespace wadroll {
namespace {

using testing::visible;

// The names have to stay those that testing::judgedCharset uses, as the test of real files
// compares the two as text.
const char* nameOf(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return "utf-8";
    case TextEncoding::CodePage437:
      return "437";
    case TextEncoding::Windows1252:
      return "1252";
  }
  return "?";
}

// The text already in the string shows that appendAsUtf8 appends: were it to overwrite, the cut of
// five bytes would take away decoded text and the comparison would fail.
std::string utf8Of(std::string_view text, TextEncoding encoding) {
  std::string out = "kept:";
  appendAsUtf8(out, text, encoding);
  return out.substr(5);
}

TEST(TextDecoding, ChoosesTheCharacterSetOfAText) {
  const struct {
    // A hex escape takes in every hex digit after it, so a letter from a to f that follows one is
    // written as an escape too: \x81\x63 is byte 0x81 and then "c".
    std::string text;
    TextEncoding expected;
  } cases[] = {
      {"Castle Keep", TextEncoding::Utf8},
      {"Ola Bj\xC3\xB6rling \xE2\x80\x93 textures \xF0\x9F\x98\x80", TextEncoding::Utf8},
      // Code page 437: its letters inside words, box drawing beside anything but letters.
      {"Ola Bj\x94rling (aka \"mok\")", TextEncoding::CodePage437},
      {"near \x99stersund, Bj\x94rling", TextEncoding::CodePage437},
      {"\xCD\xCD\xCD\xC4\xFA.\xFE*\x0F*\xFE.\xFA\xC4\xCD\xCD", TextEncoding::CodePage437},
      {"---\xC5\xC4\xC4\xC4WAD Description\xC4\xC4\xC4\xC5---", TextEncoding::CodePage437},
      {"I hope DOOM will never be forgotten\x81\x63", TextEncoding::CodePage437},
      // Windows-1252: its letters beside a letter, its quotes and dashes at a word's edge.
      {"Unit\xE9 de Traitement", TextEncoding::Windows1252},
      {"Erkatt\xE4\xF1\xF1\x65: 11 maps", TextEncoding::Windows1252},
      {"James \x93Jimmy\x94 Paddock", TextEncoding::Windows1252},
      {"mworld history \x96 not to mention", TextEncoding::Windows1252},
      {"don\x92t, the players\x92 own", TextEncoding::Windows1252},
      {"GR\xDCN", TextEncoding::Windows1252},  // a box byte in 437, but inside a word
      // Nothing either way, or as much for both: Windows-1252.
      {"\xA9 1994", TextEncoding::Windows1252},
      {"Thomas M\xF6ller, Vincent Catala\x81\x45", TextEncoding::Windows1252},
      // Not UTF-8 after all: a lead byte alone, an overlong form, a surrogate, past U+10FFFF.
      {"Bj\xC3rling", TextEncoding::Windows1252},
      {"\xC0\xAF", TextEncoding::CodePage437},
      {"a \xED\xA0\x80 b", TextEncoding::Windows1252},
      {"\xF4\x90\x80\x80", TextEncoding::Windows1252},
  };
  // In the tie of "M\xF6ller" and "Catala\x81\x45", F6 between letters speaks for Windows-1252 and
  // 81 between letters for code page 437, so the rule for equal votes decides.
  for (const auto& c : cases) {
    EXPECT_STREQ(nameOf(chooseEncoding(c.text)), nameOf(c.expected)) << visible(c.text);
  }
}

TEST(TextDecoding, TheTextsOfOneFileChooseTogether) {
  // Box art outvotes the one name written in the other set.
  EncodingEvidence mixed;
  // Ten box-drawing bytes here stand against the single F6 of the next text.
  addEvidence(mixed, "\xCD\xCD\xCD\xCD\xC4 Credits \xC4\xCD\xCD\xCD\xCD");
  addEvidence(mixed, "Ola Bj\xF6rling");
  EXPECT_STREQ(nameOf(chosenEncoding(mixed)), "437");

  // One invalid text makes the whole file single-byte, however much UTF-8 the others hold.
  EncodingEvidence broken;
  addEvidence(broken, "Fran\xC3\xA7ois");
  // E9 would lead a three-byte character, but the text ends there, so it is not valid UTF-8. That
  // outweighs the whole character C3 A7 seen before, and the votes decide.
  addEvidence(broken, "Unit\xE9");
  EXPECT_STREQ(nameOf(chosenEncoding(broken)), "1252");
}

// An en dash is E2 80 93, so a cut after its first byte leaves 80 93. Such a start is forgiven,
// but UTF-8 still needs a whole character later on, which "\xA9 1994" lacks. In "\x93Quoted\x94"
// the 93 passes as a cut, while the 94 at the end is a stray byte and rules UTF-8 out.
TEST(TextDecoding, AValueCutFromItsLineMayBeginInsideACharacter) {
  const struct {
    const char* what;
    std::string value;
    bool mayBeginInside;
    TextEncoding expected;
  } cases[] = {
      {"the rest of an en dash, then UTF-8", "\x80\x93 Water \xE2\x80\x93 Fire", true,
       TextEncoding::Utf8},
      {"the same not cut from a line", "\x80\x93 Water \xE2\x80\x93 Fire", false,
       TextEncoding::Windows1252},
      {"a quote at the start, and another at the end", "\x93Quoted\x94", true,
       TextEncoding::Windows1252},
      {"only the cut: nothing shows it is UTF-8", "\xA9 1994", true, TextEncoding::Windows1252},
      {"four continuation bytes are more than a cut", "\x80\x80\x80\x80 \xC3\xA9", true,
       TextEncoding::CodePage437},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Votes and flags only add up, so evidence shared between cases would let one case decide the
    // next.
    EncodingEvidence evidence;
    addEvidence(evidence, c.value, c.mayBeginInside);
    EXPECT_STREQ(nameOf(chosenEncoding(evidence)), nameOf(c.expected));
  }
}

// The same byte differs by set: 94 becomes U+00F6 from code page 437 and U+201D from Windows-1252,
// and 0F becomes U+263C from the first but stays a control byte from the other two sets. A byte
// order mark is kept like any other character.
TEST(TextDecoding, WritesTheTextAsUtf8) {
  const struct {
    std::string text;
    TextEncoding from;
    std::string expected;
  } cases[] = {
      {"Bj\x94rling \x99stersund \x84\x81\xE1", TextEncoding::CodePage437,
       "Bj\u00F6rling \u00D6stersund \u00E4\u00FC\u00DF"},
      {"\xC4\xCD\xB3\xBA\xDA\xBF\xC0\xD9\xC5\xCE\xB0\xB1\xB2\xDB", TextEncoding::CodePage437,
       "\u2500\u2550\u2502\u2551\u250C\u2510\u2514\u2518\u253C\u256C\u2591\u2592\u2593\u2588"},
      {"\xFA.\xFE*\x0F*\xFE\xF8\xFF", TextEncoding::CodePage437,
       "\u00B7.\u25A0*\u263C*\u25A0\u00B0\u00A0"},
      {"\x01\x1B\x7F\tTab", TextEncoding::CodePage437, "\u263A\u2190\u2302\tTab"},
      {"\x93Jimmy\x94 \x96 \x80 \x85 \x92", TextEncoding::Windows1252,
       "\u201CJimmy\u201D \u2013 \u20AC \u2026 \u2019"},
      {"Unit\xE9 Erkatt\xE4\xF1\xF1\x65 \xA0\xFF", TextEncoding::Windows1252,
       "Unit\u00E9 Erkatt\u00E4\u00F1\u00F1e \u00A0\u00FF"},
      {"\x81\x8D\x8F\x90\x9D\x0F", TextEncoding::Windows1252, "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\x0F"},
      {"\xEF\xBB\xBF\x46ran\xC3\xA7ois \xF0\x9F\x98\x80\x0F", TextEncoding::Utf8,
       "\xEF\xBB\xBF\x46ran\xC3\xA7ois \xF0\x9F\x98\x80\x0F"},
      // Each byte of broken UTF-8 shows as one replacement character.
      {"\x80\x93 cut, \xE2\x80 short, \xC0\xAF overlong, \xED\xA0\x80 surrogate",
       TextEncoding::Utf8,
       "\uFFFD\uFFFD cut, \uFFFD\uFFFD short, \uFFFD\uFFFD overlong, \uFFFD\uFFFD\uFFFD "
       "surrogate"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(visible(utf8Of(c.text, c.from)), visible(c.expected))
        << visible(c.text) << " from " << nameOf(c.from);
  }
}

TEST(TextDecoding, EveryByteBecomesValidUtf8InEverySet) {
  std::string everyByte;
  // In rising order no lead byte is followed by a continuation byte, so read as UTF-8 all 128
  // bytes above 127 are broken. The counter is an int because an unsigned char could never reach
  // 256 and end the loop.
  for (int b = 1; b < 256; ++b) {
    everyByte.push_back(static_cast<char>(b));
  }
  for (const TextEncoding from :
       {TextEncoding::Utf8, TextEncoding::CodePage437, TextEncoding::Windows1252}) {
    const std::string decoded = utf8Of(everyByte, from);
    EXPECT_TRUE(isValidUtf8(decoded)) << nameOf(from) << ": " << visible(decoded);
  }
  EXPECT_FALSE(isValidUtf8("\xC3"));
  EXPECT_FALSE(isValidUtf8("\xE2\x28\xA1"));
  // F4 8F BF BF is U+10FFFF, the last code point there is.
  EXPECT_TRUE(isValidUtf8("\xF4\x8F\xBF\xBF"));
}

// The refused forms sit right at the limits: E0 9F BF would give U+07FF, which fits in two bytes,
// ED A0 80 the first surrogate U+D800, and F4 90 80 80 would give 0x110000.
TEST(TextDecoding, LengthOfTheCharacterAtAByte) {
  const struct {
    const char* text;
    std::size_t at;
    std::size_t length;
  } cases[] = {
      {"A", 0, 1},
      {"\x1B", 0, 1},
      {"x\xC3\xA9", 1, 2},
      {"x\xC3\xA9", 2, 0},  // a continuation byte starts nothing
      {"\xC3", 0, 0},       // cut off by the end
      {"\xE2\x82\xAC!", 0, 3},
      {"\xE2\x82", 0, 0},
      {"\xE0\x9F\xBF", 0, 0},  // overlong
      {"\xED\xA0\x80", 0, 0},  // a surrogate
      {"\xF0\x9F\x98\x80", 0, 4},
      {"\xF4\x90\x80\x80", 0, 0},  // above U+10FFFF
      {"\xFF", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(utf8LengthAt(c.text, c.at), c.length);
  }
}

// Each real file, every line of it as one text, comes out as judged by reading it.
TEST(TextDecoding, ChoosesAsJudgedOnRealFiles) {
  const auto corpus = testing::realCorpusDirectory();
  if (!corpus) {
    GTEST_SKIP() << "no corpus of real description files next to the source tree";
  }
  int judged = 0;
  for (const std::string& path : testing::realCorpusFiles(*corpus)) {
    const std::string name = std::filesystem::path(path).filename().string();
    const std::string bytes = testing::fileBytes(path);
    EncodingEvidence evidence;
    std::size_t start = 0;
    // Splits at CR and at LF alike, so a CR LF pair only adds an empty text. The split matters
    // because addEvidence takes both ends of a text for ends of words. A last line without a break
    // sets start past the size, which ends the loop.
    while (start < bytes.size()) {
      std::size_t end = bytes.find_first_of("\r\n", start);
      end = end == std::string::npos ? bytes.size() : end;
      addEvidence(evidence, std::string_view(bytes).substr(start, end - start));
      start = end + 1;
    }
    const std::string_view judgement = testing::judgedCharset(name);
    // Without the cast, a signed char would hold bytes above 127 as negative numbers and every
    // file would pass for ASCII.
    const bool ascii = std::none_of(bytes.begin(), bytes.end(),
                                    [](char c) { return static_cast<unsigned char>(c) > 127; });
    EXPECT_EQ(ascii, judgement == "ascii") << name;
    // Pure ASCII is chosen as UTF-8, so the judgement "ascii" stands for "utf-8" here.
    EXPECT_EQ(std::string_view(nameOf(chosenEncoding(evidence))),
              judgement == "ascii" ? "utf-8" : judgement)
        << name;
    std::string decoded;
    // The whole file is decoded at once, line breaks included; from code page 437 these turn into
    // symbols, which does not affect validity.
    appendAsUtf8(decoded, bytes, chosenEncoding(evidence));
    EXPECT_TRUE(isValidUtf8(decoded)) << name;
    ++judged;
  }
  // A corpus directory without files fails here instead of passing unchecked.
  EXPECT_GT(judged, 0);
}

}  // namespace
}  // namespace wadroll

/*
 * Checks that a text's character set is found from its bytes and that the text comes out as the
 * right UTF-8. Short handmade strings first go through chooseEncoding, or through addEvidence and
 * then chosenEncoding where several texts share one choice. Decoding is then compared with
 * expected strings and with whole code page tables, and the UTF-8 checks are tried at their
 * limits. Last, real files are split into lines, judged both by line and whole, and compared with
 * judgements made by hand. Encodings are compared by the short names nameOf gives, which are also
 * the words the hand judgements use.
 */
#include "reading/charset/text_decoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/real_corpus.h"
#include "support/temp_dir.h"

namespace wadroll {
namespace {

using testing::visible;

// Turns an encoding into the word used in failure messages and in the judgement tables, so a
// changed word here must change in kJudgedMore too. "ascii" is not among them: pure ASCII is
// chosen as Utf8, and expectChosenAsJudged translates that judgement. The switch has no default,
// which lets a compiler warn when a new enumerator is left out.
const char* nameOf(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return "utf-8";
    case TextEncoding::CodePage437:
      return "437";
    case TextEncoding::Windows1252:
      return "1252";
    case TextEncoding::CodePage850:
      return "850";
    case TextEncoding::CodePage865:
      return "865";
  }
  // Reached only by a value that is none of the enumerators; it also gives the function a return
  // on every path.
  return "?";
}

// Decodes into a string that already holds five bytes and returns what follows them. This makes
// each caller also test that appendAsUtf8 appends: if it replaced the contents, substr(5) would
// cut off the start of the text, or throw for a result under five bytes.
std::string utf8Of(std::string_view text, TextEncoding encoding) {
  std::string out = "kept:";
  appendAsUtf8(out, text, encoding);
  return out.substr(5);
}

// Each text is judged alone, so the bytes in one row must settle its set by themselves. In
// "Bj\x9Brnar", for example, 0x9B is a cent sign in 437 but ø in 865, and only the latter makes a
// word, so 865 is expected.
TEST(TextDecoding, ChoosesTheCharacterSetOfAText) {
  // A hex escape takes in every hex digit that follows it. Letters from a to f after one are
  // therefore written as escapes too ("\x81\x63" is 0x81 and then c), or the literal is split in
  // two, as in "Bl\x86" "b\x91r".
  const struct {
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
      // Among the DOS code pages, the one whose letters make words: Norwegian and Danish in 865
      // (Bjørnar, Ørsted, where 437 has ¢ and ¥), French and Portuguese in 850 (its
      // capitals and ã where 437 draws boxes), and 437 where the letters read the same.
      {"Bj\x9Brnar Hansen", TextEncoding::CodePage865},
      {"\x9Drsted og Bl\x86"
       "b\x91r",
       TextEncoding::CodePage865},
      {"\xB7 la fa\x87on de Cl\x82ment", TextEncoding::CodePage850},
      {"Jo\xC6o n\xC6o", TextEncoding::CodePage850},
      {"Gr\x81\xE1\x65 aus K\x94ln, \x9A\x62ung", TextEncoding::CodePage437},
      {"\x85 bient\x93t", TextEncoding::CodePage437},  // 1252: … bient“t
      {"\xC4\xC4\xC4\xC4Title\xC4\xC4\xC4\xC4", TextEncoding::CodePage437},
      // A box byte alone beside a number or a name is no art: ½ and ´ in Windows-1252.
      {"- 2\xBD new monsters", TextEncoding::Windows1252},
      {"Credits / Ending Sequence (Tormentor667)\xB4", TextEncoding::Windows1252},
      // Nothing either way, or as much for both: Windows-1252.
      {"\xA9 1994", TextEncoding::Windows1252},
      {"Thomas M\xF6ller, Vincent Catala\x81\x45", TextEncoding::Windows1252},
      // Not UTF-8 after all: a lead byte alone, an overlong form, a surrogate, past U+10FFFF.
      {"Bj\xC3rling", TextEncoding::Windows1252},
      {"\xC0\xAF", TextEncoding::CodePage437},
      {"a \xED\xA0\x80 b", TextEncoding::Windows1252},
      {"\xF4\x90\x80\x80", TextEncoding::Windows1252},
  };
  for (const auto& c : cases) {
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two const char* would compare their
    // addresses. A mismatch doesn't stop the loop, so one run reports every failing row.
    EXPECT_STREQ(nameOf(chooseEncoding(c.text)), nameOf(c.expected)) << visible(c.text);
  }
}

// Evidence adds up over the calls, and the set is chosen once from the sum.
TEST(TextDecoding, TheTextsOfOneFileChooseTogether) {
  // Box art outvotes the one name written in the other set.
  EncodingEvidence mixed;
  // Ten bytes here, eight 0xCD and two 0xC4, are box lines in 437 and accented capitals in
  // Windows-1252. The single 0xF6 of the next text is ö in Windows-1252 but a division sign in
  // 437, too little to turn the sum.
  addEvidence(mixed, "\xCD\xCD\xCD\xCD\xC4 Credits \xC4\xCD\xCD\xCD\xCD");
  addEvidence(mixed, "Ola Bj\xF6rling");
  EXPECT_STREQ(nameOf(chosenEncoding(mixed)), "437");

  // One invalid text makes the whole file single-byte, however much UTF-8 the others hold.
  EncodingEvidence broken;
  // This text alone would give Utf8, as 0xC3 0xA7 is a whole ç. In the next one 0xE9 opens a
  // three-byte character at the very end of the text, so it isn't valid UTF-8, and validUtf8 has
  // to stay false for the file.
  addEvidence(broken, "Fran\xC3\xA7ois");
  addEvidence(broken, "Unit\xE9");
  EXPECT_STREQ(nameOf(chosenEncoding(broken)), "1252");
}

// The rows differ in how many continuation bytes open the value and what follows them. 0x80 0x93
// is the tail of an en dash (0xE2 0x80 0x93): it is forgiven only with the flag, and gives Utf8
// only because a whole character comes later. With four such bytes the fourth is beyond the limit
// of three, so even the valid é after them can't make the value UTF-8.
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
    // Fresh for each row; evidence kept from the row before would carry its invalid text and
    // scores into this choice.
    EncodingEvidence evidence;
    addEvidence(evidence, c.value, c.mayBeginInside);
    EXPECT_STREQ(nameOf(chosenEncoding(evidence)), nameOf(c.expected));
  }
}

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
      {"Bj\x9Brnar \x9D\x92\x8F \xAF\x0F", TextEncoding::CodePage865,
       "Bj\u00F8rnar \u00D8\u00C6\u00C5 \u00A4\u263C"},
      {"\xB7 \xD2 \xC6 \xE5 \xC9\xCD\xBB \x9B \x0F", TextEncoding::CodePage850,
       "\u00C0 \u00CA \u00E3 \u00D5 \u2554\u2550\u2557 \u00F8 \u263C"},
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
    // Both sides pass through visible, so a failure prints them in the same form as the input
    // shown after them.
    EXPECT_EQ(visible(utf8Of(c.text, c.from)), visible(c.expected))
        << visible(c.text) << " from " << nameOf(c.from);
  }
}

// Decodes the upper half of each code page in one string. Each table has sixteen characters to a
// row of byte values, the sixteenth on a line of its own. To find byte 0x9D, take the second row
// (0x90) and count to its fourteenth entry: U+00A5 in 437, U+00D8 in 850 and 865. Code page 865
// departs from 437 at 0x9B, 0x9D and 0xAF.
TEST(TextDecoding, ReadsEachDosCodePageByItsTable) {
  std::string high;
  // The counter is an int because a one-byte type could never reach 0x100 and the loop wouldn't
  // end.
  for (int b = 0x80; b < 0x100; ++b) {
    high.push_back(static_cast<char>(b));
  }
  const struct {
    TextEncoding from;
    std::string expected;
  } cases[] = {
      {TextEncoding::CodePage437,
       "\u00C7\u00FC\u00E9\u00E2\u00E4\u00E0\u00E5\u00E7\u00EA\u00EB\u00E8\u00EF\u00EE\u00EC\u00C4"
       "\u00C5"
       "\u00C9\u00E6\u00C6\u00F4\u00F6\u00F2\u00FB\u00F9\u00FF\u00D6\u00DC\u00A2\u00A3\u00A5\u20A7"
       "\u0192"
       "\u00E1\u00ED\u00F3\u00FA\u00F1\u00D1\u00AA\u00BA\u00BF\u2310\u00AC\u00BD\u00BC\u00A1\u00AB"
       "\u00BB"
       "\u2591\u2592\u2593\u2502\u2524\u2561\u2562\u2556\u2555\u2563\u2551\u2557\u255D\u255C\u255B"
       "\u2510"
       "\u2514\u2534\u252C\u251C\u2500\u253C\u255E\u255F\u255A\u2554\u2569\u2566\u2560\u2550\u256C"
       "\u2567"
       "\u2568\u2564\u2565\u2559\u2558\u2552\u2553\u256B\u256A\u2518\u250C\u2588\u2584\u258C\u2590"
       "\u2580"
       "\u03B1\u00DF\u0393\u03C0\u03A3\u03C3\u00B5\u03C4\u03A6\u0398\u03A9\u03B4\u221E\u03C6\u03B5"
       "\u2229"
       "\u2261\u00B1\u2265\u2264\u2320\u2321\u00F7\u2248\u00B0\u2219\u00B7\u221A\u207F\u00B2\u25A0"
       "\u00A0"},
      {TextEncoding::CodePage850,
       "\u00C7\u00FC\u00E9\u00E2\u00E4\u00E0\u00E5\u00E7\u00EA\u00EB\u00E8\u00EF\u00EE\u00EC\u00C4"
       "\u00C5"
       "\u00C9\u00E6\u00C6\u00F4\u00F6\u00F2\u00FB\u00F9\u00FF\u00D6\u00DC\u00F8\u00A3\u00D8\u00D7"
       "\u0192"
       "\u00E1\u00ED\u00F3\u00FA\u00F1\u00D1\u00AA\u00BA\u00BF\u00AE\u00AC\u00BD\u00BC\u00A1\u00AB"
       "\u00BB"
       "\u2591\u2592\u2593\u2502\u2524\u00C1\u00C2\u00C0\u00A9\u2563\u2551\u2557\u255D\u00A2\u00A5"
       "\u2510"
       "\u2514\u2534\u252C\u251C\u2500\u253C\u00E3\u00C3\u255A\u2554\u2569\u2566\u2560\u2550\u256C"
       "\u00A4"
       "\u00F0\u00D0\u00CA\u00CB\u00C8\u0131\u00CD\u00CE\u00CF\u2518\u250C\u2588\u2584\u00A6\u00CC"
       "\u2580"
       "\u00D3\u00DF\u00D4\u00D2\u00F5\u00D5\u00B5\u00FE\u00DE\u00DA\u00DB\u00D9\u00FD\u00DD\u00AF"
       "\u00B4"
       "\u00AD\u00B1\u2017\u00BE\u00B6\u00A7\u00F7\u00B8\u00B0\u00A8\u00B7\u00B9\u00B3\u00B2\u25A0"
       "\u00A0"},
      {TextEncoding::CodePage865,
       "\u00C7\u00FC\u00E9\u00E2\u00E4\u00E0\u00E5\u00E7\u00EA\u00EB\u00E8\u00EF\u00EE\u00EC\u00C4"
       "\u00C5"
       "\u00C9\u00E6\u00C6\u00F4\u00F6\u00F2\u00FB\u00F9\u00FF\u00D6\u00DC\u00F8\u00A3\u00D8\u20A7"
       "\u0192"
       "\u00E1\u00ED\u00F3\u00FA\u00F1\u00D1\u00AA\u00BA\u00BF\u2310\u00AC\u00BD\u00BC\u00A1\u00AB"
       "\u00A4"
       "\u2591\u2592\u2593\u2502\u2524\u2561\u2562\u2556\u2555\u2563\u2551\u2557\u255D\u255C\u255B"
       "\u2510"
       "\u2514\u2534\u252C\u251C\u2500\u253C\u255E\u255F\u255A\u2554\u2569\u2566\u2560\u2550\u256C"
       "\u2567"
       "\u2568\u2564\u2565\u2559\u2558\u2552\u2553\u256B\u256A\u2518\u250C\u2588\u2584\u258C\u2590"
       "\u2580"
       "\u03B1\u00DF\u0393\u03C0\u03A3\u03C3\u00B5\u03C4\u03A6\u0398\u03A9\u03B4\u221E\u03C6\u03B5"
       "\u2229"
       "\u2261\u00B1\u2265\u2264\u2320\u2321\u00F7\u2248\u00B0\u2219\u00B7\u221A\u207F\u00B2\u25A0"
       "\u00A0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(visible(utf8Of(high, c.from)), visible(c.expected)) << nameOf(c.from);
  }
}

// Feeds the bytes 1 to 255 in rising order to each encoding. Read as UTF-8, no byte above 127
// belongs to a well-formed character here, since each lead byte is followed by a larger byte that
// is no continuation byte; the replacement path is thus taken for all of them.
TEST(TextDecoding, EveryByteBecomesValidUtf8InEverySet) {
  std::string everyByte;
  for (int b = 1; b < 256; ++b) {
    everyByte.push_back(static_cast<char>(b));
  }
  for (const TextEncoding from :
       {TextEncoding::Utf8, TextEncoding::CodePage437, TextEncoding::Windows1252,
        TextEncoding::CodePage850, TextEncoding::CodePage865}) {
    const std::string decoded = utf8Of(everyByte, from);
    EXPECT_TRUE(isValidUtf8(decoded)) << nameOf(from) << ": " << visible(decoded);
  }
  // The loop above proves something only if isValidUtf8 can also say no. These check a lead byte
  // cut off by the end, a second byte (0x28) that is no continuation byte, and U+10FFFF, the
  // highest character still allowed.
  EXPECT_FALSE(isValidUtf8("\xC3"));
  EXPECT_FALSE(isValidUtf8("\xE2\x28\xA1"));
  EXPECT_TRUE(isValidUtf8("\xF4\x8F\xBF\xBF"));
}

// The refused sequences sit right at the limits. 0xE0 0x9F 0xBF would be U+07FF, which fits in two
// bytes; 0xED 0xA0 0x80 would be U+D800, the first surrogate; 0xF4 0x90 0x80 0x80 would be
// U+110000, one past the end.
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

// What each file of corpus/more with bytes above 127 holds that settles it, judged as those of
// corpus/real are (support/real_corpus).
constexpr std::pair<std::string_view, std::string_view> kJudgedMore[] = {
    {"pd-hth2.txt", "1252"},         // M\xe4ki-Mantila
    {"pd-nimrodpd.txt", "1252"},     // Sund\xe9n
    {"pd-phobiata.txt", "1252"},     // K\xe4ll
    {"pd-ragectf.txt", "utf-8"},     // Ker\xc3\xa4nen
    {"pd-reelism.txt", "1252"},      // 2\xbd new monsters
    {"pd-sid.txt", "1252"},          // L\xfct
    {"pd-strnghld_v1.txt", "1252"},  // (Tormentor667)\xb4, an acute accent after a name
    {"pd-white2.txt", "1252"},       // Sonic the Hedgehog 3 \x96 Ice Cap Zone
};

// A name absent from the table counts as "ascii". A file with bytes above 127 added to the
// directory without an entry therefore fails the check in expectChosenAsJudged instead of passing
// unnoticed.
std::string_view judgedMore(std::string_view fileName) {
  for (const auto& [name, charset] : kJudgedMore) {
    if (name == fileName) {
      return charset;
    }
  }
  return "ascii";
}

// Each real file, read whole as the modern form reads it and line by line as /LINT does, comes
// out as judged by reading it.
int expectChosenAsJudged(const std::filesystem::path& corpus,
                         std::string_view (*judged)(std::string_view fileName)) {
  // Counted so that the caller can tell a directory without files from one where every file
  // passed.
  int files = 0;
  for (const std::string& path : testing::realCorpusFiles(corpus)) {
    const std::string name = std::filesystem::path(path).filename().string();
    SCOPED_TRACE(name);
    const std::string bytes = testing::fileBytes(path);
    EncodingEvidence evidence;
    std::size_t start = 0;
    // Splits at each CR and each LF, so a CR LF pair adds an empty text between its two bytes.
    while (start < bytes.size()) {
      std::size_t end = bytes.find_first_of("\r\n", start);
      // The last line may have no line end. Without this replacement, npos + 1 would wrap to 0 and
      // the loop would start over for ever.
      end = end == std::string::npos ? bytes.size() : end;
      addEvidence(evidence, std::string_view(bytes).substr(start, end - start));
      start = end + 1;
    }
    const std::string_view judgement = judged(name);
    // The cast matters where char is signed: there a byte above 127 is negative and would never
    // compare greater than 127.
    const bool ascii = std::none_of(bytes.begin(), bytes.end(),
                                    [](char c) { return static_cast<unsigned char>(c) > 127; });
    // Works in both directions: a file judged as ASCII must hold no high byte, and one judged to
    // be in a named set must hold at least one.
    EXPECT_EQ(ascii, judgement == "ascii");
    const std::string_view expected = judgement == "ascii" ? "utf-8" : judgement;
    // Gathering line by line and reading the file whole must lead to the same set, as a line end
    // parts words just as the end of a text does.
    EXPECT_EQ(std::string_view(nameOf(chosenEncoding(evidence))), expected);
    EXPECT_EQ(std::string_view(nameOf(chooseEncoding(bytes))), expected);
    std::string decoded;
    appendAsUtf8(decoded, bytes, chosenEncoding(evidence));
    EXPECT_TRUE(isValidUtf8(decoded));
    ++files;
  }
  return files;
}

// GTEST_SKIP returns from the test, so the optional is dereferenced only when a corpus was found.
// The second directory, a sibling named "more", may be absent without a skip or failure; but once
// a directory is there, finding no files in it fails the test.
TEST(TextDecoding, ChoosesAsJudgedOnRealFiles) {
  const auto corpus = testing::realCorpusDirectory();
  if (!corpus) {
    GTEST_SKIP() << "no corpus of real description files next to the source tree";
  }
  EXPECT_GT(expectChosenAsJudged(*corpus, testing::judgedCharset), 0);
  const std::filesystem::path more = corpus->parent_path() / "more";
  if (std::filesystem::is_directory(more)) {
    EXPECT_GT(expectChosenAsJudged(more, judgedMore), 0);
  }
}

}  // namespace
}  // namespace wadroll

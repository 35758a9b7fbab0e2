#include "classic/formats/bidi_isolation.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace wadroll {
namespace {

using testing::visible;

// The characters by their names, for cases that read as what they do.
const std::string LRE = "\u202A", RLE = "\u202B", PDF = "\u202C", LRO = "\u202D", RLO = "\u202E";
const std::string LRI = "\u2066", RLI = "\u2067", FSI = "\u2068", PDI = "\u2069";

std::string isolatable(std::string_view text) {
  std::string out = "kept:";
  appendIsolatable(out, text);
  return out.substr(5);
}

TEST(BidiIsolation, FindsWhatMayMakeTextRightToLeftOrEndAParagraph) {
  const struct {
    std::string text;
    bool may;
  } cases[] = {
      {"", false},
      {"Castle Keep (KEEP.WAD) \x01\x7F", false},
      {"Caf\u00E9 \u2013 Bj\u00F6rling \u250C\u2500\u2510 \u00FF\uFFFD", false},
      {"\u058F\u0900\u200E\u2028\u2065\u206A\uFB1C\uFE00\U000107FF\U00011000", false},
      // The first and last characters of each block and each control.
      {"\u0590", true},
      {"\u08FF", true},
      {"\uFB1D", true},
      {"\uFDFF", true},
      {"\uFE70", true},
      {"\uFEFF", true},
      {"\U00010800", true},
      {"\U00010FFF", true},
      {"\U0001E800", true},
      {"\U0001EFFF", true},
      {"x" + RLO, true},
      {LRE, true},
      {PDF, true},
      {LRI, true},
      {PDI + "x", true},
      {"\u200F", true},
      {"\u061C", true},
      {"a\u2029b", true},
      {"a\u0085b", true},
      {"a\x1C"
       "b",
       true},
      {"a\x1E", true},
      // Bytes of the right-to-left blocks that are no whole character count for nothing.
      {"\xD7", false},
      {"\xE2\x80", false},
      {"\x90\xD7\x90", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mayChangeDirection(c.text), c.may) << visible(c.text);
  }
}

TEST(BidiIsolation, LeavesNothingThatReachesPastTheIsolate) {
  const struct {
    const char* what;
    std::string text;
    std::string isolatable;
  } cases[] = {
      {"plain text", "Caf\u00E9 (x)", "Caf\u00E9 (x)"},
      {"an override left open", "Evil " + RLO + "TXT.exe", "Evil " + RLO + "TXT.exe"},
      {"embeddings and overrides, open and closed", LRE + "a" + RLE + "b" + PDF + LRO + "c",
       LRE + "a" + RLE + "b" + PDF + LRO + "c"},
      {"a stray pop of an embedding", PDF + PDF + "a", PDF + PDF + "a"},
      {"a balanced isolate", "a" + RLI + "b" + PDI + "c", "a" + RLI + "b" + PDI + "c"},
      {"each isolate left open", LRI + "a" + RLI + "b" + FSI,
       LRI + "a" + RLI + "b" + FSI + PDI + PDI + PDI},
      {"a stray pop of an isolate", "a" + PDI + RLO + "b", "a" + RLO + "b"},
      {"stray pops after a balanced isolate", RLI + PDI + PDI + "x" + PDI, RLI + PDI + "x"},
      {"a pop closes the embeddings inside its isolate", RLI + RLE + "a" + PDI + PDI,
       RLI + RLE + "a" + PDI},
      {"nested, the inner one open", RLI + "a" + LRI + "b" + PDI + "c",
       RLI + "a" + LRI + "b" + PDI + "c" + PDI},
      {"paragraph separators",
       "a\u2029b\u0085c\x1C"
       "d\x1D"
       "e\x1E"
       "f\rg\nh",
       "a b c d e f g h"},
      {"a separator before an override", "x\u2029" + RLO + "y", "x " + RLO + "y"},
      {"a cut character stays as it is", "\xE2\x81", "\xE2\x81"},
      {"the neighbours of the isolate controls", "\u2065\u206A\u2029", "\u2065\u206A "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(visible(isolatable(c.text)), visible(c.isolatable)) << c.what;
  }
}

// Past 125 levels the bidirectional algorithm only counts the isolates it opens, and a pop closes
// one of those first: every one the text opens is closed in it, however deep.
TEST(BidiIsolation, ClosesIsolatesNestedDeeperThanTheAlgorithmKeeps) {
  std::string deep;
  for (int i = 0; i < 200; ++i) {
    deep += RLI;
  }
  std::string closed = deep + "x";
  for (int i = 0; i < 200; ++i) {
    closed += PDI;
  }
  EXPECT_EQ(isolatable(deep + "x"), closed);
}

}  // namespace
}  // namespace wadroll

/*
 * Checks how a command text becomes words, a mode and flags, mostly through tables of texts with
 * their expected results. The calls pass no FileSystem, so the mode follows from the upper-cased
 * second word and the switches alone, and no disk is needed. Separate tests cover blank texts,
 * letter case, the limit of twenty words, /UTF8 and the joining of arguments.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wadroll {
namespace {

// Lets the tests compare modes as text, so that a failure prints "html" rather than a bare number.
// The return after the switch serves a value outside the enum.
const char* modeName(OutputMode mode) {
  switch (mode) {
    case OutputMode::Ascii:
      return "ascii";
    case OutputMode::Html:
      return "html";
    case OutputMode::Heckle:
      return "heckle";
  }
  return "?";
}

// One row of kCases. The two flags come last and default to false, so a row names them only when
// it expects a switch to be found; lint cannot be given without tidy before it.
struct Case {
  std::string text;
  OutputMode mode;
  std::vector<std::string> words;  // words 1 to wordCount, upper-cased
  bool tidy = false;
  bool lint = false;
};

// A switch counts only as a whole word from the third on: /C98X is kept as a word but changes
// nothing, and "LIST.LST /TIDY" makes /TIDY the output name. In "LIST.LST  OUT.HTM" the empty word
// takes slot 2, so OUT.HTM is word 3 and the mode stays Ascii. The row with a zero byte gives its
// length, 22, because a std::string built from the bare literal would stop at that byte.
const Case kCases[] = {
    {"LIST.LST OUT.TXT", OutputMode::Ascii, {"LIST.LST", "OUT.TXT"}},
    {"LIST.LST OUT.HTM", OutputMode::Html, {"LIST.LST", "OUT.HTM"}},
    {"LIST.LST OUT.HTML", OutputMode::Html, {"LIST.LST", "OUT.HTML"}},
    {"LIST.LST OUT", OutputMode::Ascii, {"LIST.LST", "OUT"}},
    {"LIST.LST OUT.LST", OutputMode::Ascii, {"LIST.LST", "OUT.LST"}},
    {"list.lst out.htm", OutputMode::Html, {"LIST.LST", "OUT.HTM"}},
    {"LIST.LST OUT.HTM /ASC", OutputMode::Ascii, {"LIST.LST", "OUT.HTM", "/ASC"}},
    {"LIST.LST OUT.TXT /htm", OutputMode::Html, {"LIST.LST", "OUT.TXT", "/HTM"}},
    {"LIST.LST OUT.TXT /HTM /ASC", OutputMode::Ascii, {"LIST.LST", "OUT.TXT", "/HTM", "/ASC"}},
    {"LIST.LST OUT.TXT /C98", OutputMode::Heckle, {"LIST.LST", "OUT.TXT", "/C98"}},
    {"X Y /c98", OutputMode::Heckle, {"X", "Y", "/C98"}},
    {"LIST.LST OUT.TXT /C98 /HTM", OutputMode::Html, {"LIST.LST", "OUT.TXT", "/C98", "/HTM"}},
    {"LIST.LST OUT.HTM /ASCII /C98X", OutputMode::Html, {"LIST.LST", "OUT.HTM", "/ASCII", "/C98X"}},
    // /TIDY goes with either form and leaves the mode alone.
    {"LIST.LST OUT.HTM /tidy", OutputMode::Html, {"LIST.LST", "OUT.HTM", "/TIDY"}, true},
    {"LIST.LST OUT.HTM /TIDY /ASC",
     OutputMode::Ascii,
     {"LIST.LST", "OUT.HTM", "/TIDY", "/ASC"},
     true},
    {"LIST.LST OUT.TXT /HTM /Tidy",
     OutputMode::Html,
     {"LIST.LST", "OUT.TXT", "/HTM", "/TIDY"},
     true},
    {"LIST.LST OUT.TXT /C98 /TIDY",
     OutputMode::Heckle,
     {"LIST.LST", "OUT.TXT", "/C98", "/TIDY"},
     true},
    {"LIST.LST OUT.TXT /TIDYX /TID", OutputMode::Ascii, {"LIST.LST", "OUT.TXT", "/TIDYX", "/TID"}},
    {"LIST.LST /TIDY", OutputMode::Ascii, {"LIST.LST", "/TIDY"}},
    // /LINT leaves the mode alone too: /C98 still runs the banner screen.
    {"LIST.LST LINT.TXT /lint", OutputMode::Ascii, {"LIST.LST", "LINT.TXT", "/LINT"}, false, true},
    {"LIST.LST LINT.HTM /LINT /TIDY",
     OutputMode::Html,
     {"LIST.LST", "LINT.HTM", "/LINT", "/TIDY"},
     true,
     true},
    {"LIST.LST OUT.TXT /LINTS", OutputMode::Ascii, {"LIST.LST", "OUT.TXT", "/LINTS"}},
    {"LIST.LST /LINT", OutputMode::Ascii, {"LIST.LST", "/LINT"}},
    // Words 1 and 2 are file names, never switches.
    {"/C98", OutputMode::Ascii, {"/C98"}},
    {"/C98 OUT.TXT", OutputMode::Ascii, {"/C98", "OUT.TXT"}},
    {"LIST.LST /HTM", OutputMode::Ascii, {"LIST.LST", "/HTM"}},
    // Two blanks make an empty word; a trailing blank an empty last word.
    {"LIST.LST  OUT.HTM", OutputMode::Ascii, {"LIST.LST", "", "OUT.HTM"}},
    {"LIST.LST OUT.HTM ", OutputMode::Html, {"LIST.LST", "OUT.HTM", ""}},
    {"LIST.LST ", OutputMode::Ascii, {"LIST.LST", ""}},
    // Leading blanks go; a tab is no separator; the text ends at a CR or zero byte.
    {"   LIST.LST OUT.HTM", OutputMode::Html, {"LIST.LST", "OUT.HTM"}},
    {"LIST.LST\tOUT.HTM", OutputMode::Ascii, {"LIST.LST\tOUT.HTM"}},
    {"LIST.LST OUT.HTM\r/ASC", OutputMode::Html, {"LIST.LST", "OUT.HTM"}},
    {std::string("LIST.LST OUT.HTM\0 /ASC", 22), OutputMode::Html, {"LIST.LST", "OUT.HTM"}},
    // Short names never match an ending; bytes above 127 are kept.
    {"L TML", OutputMode::Html, {"L", "TML"}},
    {"L ML", OutputMode::Ascii, {"L", "ML"}},
    {"l\xE9 \xE9.htm", OutputMode::Html, {"L\xE9", "\xE9.HTM"}},
};

TEST(CommandLine, CutsWordsAndChoosesTheMode) {
  for (const Case& c : kCases) {
    SCOPED_TRACE("command text: \"" + c.text + "\"");
    const CommandLine line = parseCommandLine(c.text);
    EXPECT_STREQ(modeName(line.mode), modeName(c.mode));
    EXPECT_EQ(line.tidy, c.tidy);
    EXPECT_EQ(line.lint, c.lint);
    // An ASSERT, because the loop below indexes c.words by wordCount and would run past its end if
    // the counts differed.
    ASSERT_EQ(line.wordCount, static_cast<int>(c.words.size()));
    for (int i = 1; i <= line.wordCount; ++i) {
      EXPECT_EQ(line.words[i], c.words[i - 1]) << "word " << i;
    }
    // Slots after the last word must be empty, since callers may read a fixed slot without asking
    // wordCount.
    for (int i = line.wordCount + 1; i <= kMostWords; ++i) {
      EXPECT_EQ(line.words[i], "") << "word " << i;
    }
  }
}

// In the last text the leading blanks go first, which leaves the CR at the front; the cut there
// drops LIST.LST and nothing remains.
TEST(CommandLine, EmptyOrBlankTextHasNoWords) {
  for (const char* text : {"", " ", "    ", "\r", "  \r LIST.LST"}) {
    EXPECT_EQ(parseCommandLine(text).wordCount, 0) << '"' << text << '"';
  }
}

TEST(CommandLine, TypedWordsKeepTheirLetterCase) {
  const CommandLine line = parseCommandLine("Wads/List.lst Out.Htm");
  EXPECT_EQ(line.typedWords[1], "Wads/List.lst");
  EXPECT_EQ(line.typedWords[2], "Out.Htm");
  EXPECT_EQ(line.words[2], "OUT.HTM");
}

// Both texts below are built to put a switch exactly on one side of the limit: as word 21, where
// it is dropped, and as word 20, where it still counts.
TEST(CommandLine, StopsCuttingAfterTheTwentiethBlank) {
  std::string text = "LIST.LST OUT.TXT";
  for (int i = 3; i <= 20; ++i) {
    text += " W" + std::to_string(i);
  }
  // The text already holds 20 words, so /HTM would be the 21st and the mode remains the one
  // OUT.TXT gave.
  EXPECT_EQ(parseCommandLine(text + " /HTM").mode, OutputMode::Ascii);
  const CommandLine line = parseCommandLine(text + " /HTM");
  EXPECT_EQ(line.wordCount, 20);
  EXPECT_EQ(line.words[20], "W20");

  // The twentieth word may itself be a switch.
  std::string nineteen = "LIST.LST OUT.TXT";
  for (int i = 3; i <= 19; ++i) {
    nineteen += " W" + std::to_string(i);
  }
  EXPECT_EQ(parseCommandLine(nineteen + " /HTM").mode, OutputMode::Html);
  // /HTM is word 20 and takes effect; /ASC would be word 21 and cannot undo it.
  EXPECT_EQ(parseCommandLine(nineteen + " /HTM /ASC").mode, OutputMode::Html);
}

// /UTF8 must combine with each mode without changing it, whichever side of a mode switch it stands
// on, and near spellings such as /UTF-8 must not set it.
TEST(CommandLine, Utf8SwitchIsAFlagBesideTheMode) {
  const struct {
    const char* text;
    bool utf8;
    OutputMode mode;
  } cases[] = {
      {"LIST.LST OUT.TXT", false, OutputMode::Ascii},
      {"LIST.LST OUT.TXT /UTF8", true, OutputMode::Ascii},
      {"LIST.LST OUT.HTM /utf8", true, OutputMode::Html},
      {"LIST.LST OUT.TXT /Utf8 /HTM", true, OutputMode::Html},
      {"LIST.LST OUT.HTM /UTF8 /ASC", true, OutputMode::Ascii},
      {"LIST.LST OUT.TXT /UTF8 /C98", true, OutputMode::Heckle},
      {"LIST.LST OUT.TXT /UTF-8 /UTF8X /UTF", false, OutputMode::Ascii},
      {"LIST.LST /UTF8", false, OutputMode::Ascii},  // word 2 is the output file's name
      {"/UTF8 OUT.TXT", false, OutputMode::Ascii},
  };
  for (const auto& c : cases) {
    const CommandLine line = parseCommandLine(c.text);
    EXPECT_EQ(line.utf8, c.utf8) << c.text;
    EXPECT_STREQ(modeName(line.mode), modeName(c.mode)) << c.text;
  }
}

TEST(CommandLine, RebuildsTheTextFromArguments) {
  // The first argument holds two blanks of its own, which must survive the joining. The program's
  // name is left out, so an argc of 1 gives an empty text.
  const char* argv[] = {"wadroll", "LIST.LST  OUT.HTM", "/asc"};
  EXPECT_EQ(commandText(3, argv), "LIST.LST  OUT.HTM /asc");
  EXPECT_EQ(commandText(1, argv), "");
}

}  // namespace
}  // namespace wadroll

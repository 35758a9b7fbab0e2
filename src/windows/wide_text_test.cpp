#include "windows/wide_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wadroll {
namespace {

using Words = std::vector<std::string>;

TEST(WideText, KeepsEveryNameOfTheCommandLineWhole) {
  const std::pair<const wchar_t*, Words> cases[] = {
      {L"wadroll.exe", {}},
      {L"", {}},
      {L"wadroll.exe maps -o list.txt", {"maps", "-o", "list.txt"}},
      // A blank and letters beyond any one code page: "Fjöll", "Карты", and a character
      // outside the 16-bit plane.
      {L"\"C:\\Program Files\\wadroll.exe\" \"C:\\My Wads\\Fj\u00f6ll\" "
       L"@\u041a\u0430\u0440\u0442\u044b.lst "
       L"-o \"out \U0001F47E.htm\"",
       {"C:\\My Wads\\Fj\xc3\xb6ll", "@\xd0\x9a\xd0\xb0\xd1\x80\xd1\x82\xd1\x8b.lst", "-o",
        "out \xf0\x9f\x91\xbe.htm"}},
      // The C runtime's rules: backslashes are literal unless they come before a quote.
      {L"w.exe a\\\\b \"c\\\"d\" \"\"", {"a\\\\b", "c\"d", ""}},
  };
  for (const auto& [line, words] : cases) {
    EXPECT_EQ(argumentsOfCommandLine(line), words) << utf8FromWide(line);
  }
}

TEST(WideText, ConvertsBothWaysAndMarksWhatCannotBeSpelled) {
  const std::string utf8 = "Fj\xc3\xb6ll \xf0\x9f\x91\xbe";
  EXPECT_EQ(wideFromUtf8(utf8), L"Fj\u00f6ll \U0001F47E");
  EXPECT_EQ(utf8FromWide(wideFromUtf8(utf8)), utf8);
  EXPECT_EQ(utf8FromWide(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xef\xbf\xbd");
  EXPECT_EQ(wideFromUtf8("a\xff"), L"a\uFFFD");
}

// The classic form's names come in the OEM code page, the system's words in the ANSI one; the
// same byte is another letter in each.
TEST(WideText, ReadsTheBytesOfACodePage) {
  const struct {
    std::string bytes;
    unsigned codePage;
    std::string utf8;
  } cases[] = {
      {"Caf\x82", 437, "Caf\xc3\xa9"},                  // e acute in code page 437
      {"Caf\xe9", 1252, "Caf\xc3\xa9"},                 // and in Windows-1252
      {"\xc4\xc4", 437, "\xe2\x94\x80\xe2\x94\x80"},  // the separator's box drawing
      {"\xc4", 1252, "\xc3\x84"},                       // A diaeresis there
      {"plain", 437, "plain"},
      {"", 1252, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8FromCodePage(c.bytes, c.codePage), c.utf8) << c.codePage << " " << c.bytes;
  }
  EXPECT_EQ(wideFromCodePage("Caf\x82", 437), L"Caf\u00e9");
}

// A piece of UTF-8 text may end inside a character whose other bytes the next piece brings: that
// character waits, anything else goes now.
TEST(WideText, HoldsBackOnlyACharacterCutAtTheEnd) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"", 0},
      {"abc", 3},
      {"T\xc3\xa9", 3},                 // a whole two-byte character
      {"T\xc3", 1},                     // its first byte alone
      {"\xe2\x94\x80", 3},              // a whole three-byte one
      {"a\xe2\x94", 1},                 // cut after two of three
      {"a\xe2", 1},                      // after one
      {"\xf0\x9f\x91\xbe", 4},          // a whole four-byte one
      {"a\xf0\x9f\x91", 1},             // cut after three of four
      {"a\x80", 2},                      // a stray continuation byte is no beginning
      {"a\xff", 2},                      // nor is a byte that no UTF-8 holds
      {"\xc3\xa9\xc3", 2},              // a whole character, then the first byte of the next
  };
  for (const auto& [text, complete] : cases) {
    EXPECT_EQ(completeUtf8Length(text), complete) << text.size() << " bytes";
  }
}

}  // namespace
}  // namespace wadroll

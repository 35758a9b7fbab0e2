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

}  // namespace
}  // namespace wadroll

/*
 * Checks text and links for the page with tables of input and expected output: field values, then
 * names, then link targets. The functions append, so each row starts with an empty string, and
 * SCOPED_TRACE says which row failed.
 */
#include "modern/writers/html_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace wadroll {
namespace {

TEST(HtmlText, ElementContent) {
  const struct {
    std::string text;
    const char* html;
  } cases[] = {
      {"Castle Keep", "Castle Keep"},
      {"</script><script>alert(1)</script>",
       "&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"&amp; & <!-- -->", "&amp;amp; &amp; &lt;!-- --&gt;"},
      {"quotes \" ' = ` stay", "quotes \" ' = ` stay"},
      {"two\nlines", "two\nlines"},
      {"\xE2\x80\xAE"
       "kept for <bdi>",
       "\xE2\x80\xAE"
       "kept for &lt;bdi&gt;"},
      {std::string("nul\0\x1B\r\x7F\xC2\x80", 9), "nul\\u{0}\\u{1B}\\u{D}\\u{7F}\\u{80}"},
      {"\xEF\xBF\xBF nonchar", "\\u{FFFF} nonchar"},
      {"bad\xFF<", "bad\xEF\xBF\xBD&lt;"},
      // Beside the text shown between them: at both ends, side by side, after a cut character.
      {"<&>", "&lt;&amp;&gt;"},
      {"\xE2&\xC3", "\xEF\xBF\xBD&amp;\xEF\xBF\xBD"},
      {"<\x1B>\xC3\xA9<", "&lt;\\u{1B}&gt;\xC3\xA9&lt;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    std::string out;
    appendHtmlText(out, c.text);
    EXPECT_EQ(out, c.html);
  }
}

TEST(HtmlText, NamesShowTheirBidiControlsAndLineFeeds) {
  // Only the controls become visible: the Hebrew letters in the last row run right to left too,
  // yet stay as they are.
  const struct {
    std::string text;
    const char* html;
  } cases[] = {
      {"maps/\xE2\x80\xAEtxt.exe", "maps/\\u{202E}txt.exe"},
      {"\xE2\x81\xA6<a>\xE2\x81\xA9", "\\u{2066}&lt;a&gt;\\u{2069}"},
      {"two\nlines.txt", "two\\u{A}lines.txt"},
      {"caf\xC3\xA9 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.txt",
       "caf\xC3\xA9 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    std::string out;
    appendHtmlText(out, c.text, HtmlText::Name);
    EXPECT_EQ(out, c.html);
  }
}

TEST(HtmlText, LinkTargets) {
  // Where "//server/share" is a network path rather than the root.
  constexpr bool kWindows = std::filesystem::path::preferred_separator == '\\';
  // "c:notadrive.txt" has no slash after its colon, so it is a relative path and the colon is
  // encoded. On POSIX "///home//keep.txt" loses two of its three leading slashes but keeps the
  // inner pair, and "//" loses one.
  const struct {
    const char* path;
    const char* prefix;
    const char* link;
  } cases[] = {
      {"maps/keep.txt", "", "maps/keep.txt"},
      {"maps/keep.txt", "../", "../maps/keep.txt"},
      {"doom2 [v1.2].txt", "", "doom2%20%5Bv1.2%5D.txt"},
      {"a&b\"c'd<e>f=g`h.txt", "", "a%26b%22c%27d%3Ce%3Ef%3Dg%60h.txt"},
      {"q?x#y%z+.txt", "", "q%3Fx%23y%25z%2B.txt"},
      {"javascript:alert(1)", "", "javascript%3Aalert%281%29"},
      {"c:notadrive.txt", "", "c%3Anotadrive.txt"},
      {"caf\xC3\xA9/\xFF.txt", "", "caf%C3%A9/%FF.txt"},
      {"back\\slash.txt", "", "back%5Cslash.txt"},
      {"/home/me/doom/keep.txt", "../", "/home/me/doom/keep.txt"},
      {"C:/Doom/My Maps/keep.txt", "../", "file:///C:/Doom/My%20Maps/keep.txt"},
      {"new\nline.txt", "", "new%0Aline.txt"},
      {"~user/-_.txt", "", "~user/-_.txt"},
      // Never a link to another host.
      {"//home/me/keep.txt", "../",
       kWindows ? "file://home/me/keep.txt" : "/home/me/keep.txt"},
      {"///home//keep.txt", "../", kWindows ? "file:///home//keep.txt" : "/home//keep.txt"},
      {"//", "", kWindows ? "file://" : "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string out;
    appendLinkTarget(out, c.path, c.prefix);
    EXPECT_EQ(out, c.link);
  }
}

}  // namespace
}  // namespace wadroll

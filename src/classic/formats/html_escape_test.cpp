#include "classic/formats/html_escape.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/temp_dir.h"

namespace wadroll {
namespace {

using testing::visible;

TEST(HtmlEscape, EscapesWhatWouldBeMarkup) {
  const struct {
    std::string text;
    std::string asContent;
    std::string asAttribute;
  } cases[] = {
      {"", "", ""},
      {"C:\\WADS\\KEEP.TXT", "C:\\WADS\\KEEP.TXT", "C:\\WADS\\KEEP.TXT"},
      {"<script>&", "&lt;script&gt;&amp;", "&lt;script&gt;&amp;"},
      {"&amp;", "&amp;amp;", "&amp;amp;"},
      {"a\"b'c=d`e", "a\"b'c=d`e", "a&quot;b&#39;c&#61;d&#96;e"},
      {"my wads\\x.txt", "my wads\\x.txt", "my&#32;wads\\x.txt"},
      {"\t\n\f\r", "\t\n\f\r", "&#9;&#10;&#12;&#13;"},
      {"a>b onclick=x", "a&gt;b onclick=x", "a&gt;b&#32;onclick&#61;x"},
      // Other bytes pass unchanged: control bytes, bytes above 127, the percent sign, and the
      // neighbours of the markup bytes.
      {"\x01\x0B\x7F\x80\xC4\xFF%20#", "\x01\x0B\x7F\x80\xC4\xFF%20#",
       "\x01\x0B\x7F\x80\xC4\xFF%20#"},
      {"%';=?\xA6\xBC\xBE", "%';=?\xA6\xBC\xBE", "%&#39;;&#61;?\xA6\xBC\xBE"},
  };
  for (const auto& c : cases) {
    std::string content = "kept:";
    appendEscapedText(content, c.text);
    EXPECT_EQ(visible(content), visible("kept:" + c.asContent)) << visible(c.text);
    EXPECT_EQ(needsTextEscaping(c.text), c.asContent != c.text) << visible(c.text);
    std::string attribute = "kept:";
    appendEscapedAttribute(attribute, c.text);
    EXPECT_EQ(visible(attribute), visible("kept:" + c.asAttribute)) << visible(c.text);
  }
}

// A path with no byte that needs a reference is appended in one piece: each such byte, alone
// among plain bytes, still gets its reference.
TEST(HtmlEscape, EscapesEachAttributeByteOnItsOwn) {
  const std::pair<char, std::string> cases[] = {
      {'&', "&amp;"},  {'<', "&lt;"},   {'>', "&gt;"},   {'"', "&quot;"},
      {'\'', "&#39;"}, {'=', "&#61;"},  {'`', "&#96;"},  {' ', "&#32;"},
      {'\t', "&#9;"},  {'\n', "&#10;"}, {'\f', "&#12;"}, {'\r', "&#13;"},
  };
  for (const auto& [byte, reference] : cases) {
    std::string attribute;
    appendEscapedAttribute(attribute, std::string("d00/w") + byte + ".txt");
    EXPECT_EQ(visible(attribute), visible("d00/w" + reference + ".txt"))
        << visible(std::string(1, byte));
  }
}

TEST(HtmlEscape, FileUrlsPercentEncodeAllButUnreservedBytes) {
  const struct {
    std::string path;
    std::string url;
  } cases[] = {
      {"/", "file:///"},
      {"/wads/Keep-1_2.v~/KEEP.TXT", "file:///wads/Keep-1_2.v~/KEEP.TXT"},
      {"/my wads/a&b\"c'd<e>f", "file:///my%20wads/a%26b%22c%27d%3Ce%3Ef"},
      {"/x#y?z%20=;:@+,!", "file:///x%23y%3Fz%2520%3D%3B:%40%2B%2C%21"},
      {"/C:/WADS/KEEP.TXT", "file:///C:/WADS/KEEP.TXT"},
      {"/caf\xC3\xA9/\x99\xFF\x01\\", "file:///caf%C3%A9/%99%FF%01%5C"},
  };
  for (const auto& c : cases) {
    std::string out = "kept:";
    appendFileUrl(out, c.path);
    EXPECT_EQ(visible(out), visible("kept:" + c.url)) << visible(c.path);
  }
}

// Long text is looked at several bytes at a time: a markup byte is found at every place, by the
// escaping and by the test whether any is needed.
TEST(HtmlEscape, FindsMarkupAtEveryPlaceInLongText) {
  for (const char markup : {'&', '<', '>'}) {
    const std::string reference = markup == '&' ? "&amp;" : markup == '<' ? "&lt;" : "&gt;";
    for (std::size_t length = 1; length <= 24; ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        std::string text(length, '=');
        text[at] = markup;
        std::string expected(at, '=');
        expected += reference + std::string(length - at - 1, '=');
        std::string escaped;
        appendEscapedText(escaped, text);
        EXPECT_EQ(escaped, expected) << "length " << length << ", at " << at;
        EXPECT_TRUE(needsTextEscaping(text)) << "length " << length << ", at " << at;
      }
    }
  }
}

}  // namespace
}  // namespace wadroll

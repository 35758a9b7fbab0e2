/*
 * Checks both escaping functions against one table that gives, for each input, its form as element
 * content and as an attribute value.
 */
#include "formats/html_escape.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace wadroll {
namespace {

using testing::visible;

TEST(HtmlEscape, EscapesWhatWouldBeMarkup) {
  // Content is scanned in words of eight bytes, so lengths matter: "<script>&" is one full word
  // and a tail of one byte, while the 16 bytes of the path are two words without markup.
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
      // Other bytes pass unchanged: control bytes, bytes above 127, the percent sign.
      {"\x01\x0B\x7F\x80\xC4\xFF%20#", "\x01\x0B\x7F\x80\xC4\xFF%20#",
       "\x01\x0B\x7F\x80\xC4\xFF%20#"},
  };
  for (const auto& c : cases) {
    // The text already in the string shows that the functions append and do not overwrite.
    std::string content = "kept:";
    appendEscapedText(content, c.text);
    EXPECT_EQ(visible(content), visible("kept:" + c.asContent)) << visible(c.text);
    std::string attribute = "kept:";
    appendEscapedAttribute(attribute, c.text);
    EXPECT_EQ(visible(attribute), visible("kept:" + c.asAttribute)) << visible(c.text);
  }
}

}  // namespace
}  // namespace wadroll

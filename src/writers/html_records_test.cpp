/*
 * Drives the HTML writer over an in-memory sink and checks the page it leaves there. Each test
 * gets its page from pageOf, which makes the calls in the order the writer needs, and then looks
 * at the frame, one exact section, the choice of heading or the escaping. The last test works by
 * subtraction: it removes the markup the page is expected to hold, so that a "<" still standing
 * must have come from a field's text.
 */
#include "writers/html_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/addon_records.h"
#include "testing/memory_byte_sink.h"

namespace wadroll {
namespace {

using enum loose::Field;
using testing::makeAddOn;

// Runs a whole page: begin once, write for each add-on in turn, end once. With no add-ons the
// first and last calls still happen, which gives the bare frame.
std::string pageOf(const std::vector<AddOn>& addOns, std::string linkPrefix = "") {
  MemoryByteSink sink;
  HtmlRecordWriter writer(sink, std::move(linkPrefix));
  writer.begin();
  for (const AddOn& addOn : addOns) {
    writer.write(addOn);
  }
  writer.end();
  return sink.bytes();
}

// Counts matches that do not overlap, since the search resumes behind the one just found. The part
// must not be empty: it would match at the same place for ever.
std::size_t occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

TEST(HtmlRecords, PageAroundTheSections) {
  const std::string empty = pageOf({});
  EXPECT_TRUE(
      empty.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"));
  EXPECT_NE(empty.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
            std::string::npos);
  EXPECT_NE(empty.find("<style>"), std::string::npos);
  EXPECT_EQ(empty.find("<section>"), std::string::npos);
  EXPECT_TRUE(empty.ends_with("<footer><p>0 add-ons</p></footer>\n</body>\n</html>\n"));
  // Self-contained: nothing fetched from elsewhere.
  EXPECT_EQ(empty.find("src="), std::string::npos);
  EXPECT_EQ(empty.find("<link"), std::string::npos);
  EXPECT_EQ(empty.find("url("), std::string::npos);
  // The footer's noun follows the count: "0 add-ons" above, but "1 add-on" here.
  EXPECT_TRUE(
      pageOf({makeAddOn("a.txt", {})}).ends_with("<p>1 add-on</p></footer>\n</body>\n</html>\n"));
}

// The fields are handed over with Description first and expected with Title first, so the page's
// order does not hang on the order they were set in.
TEST(HtmlRecords, OneSectionPerAddOn) {
  const std::string page =
      pageOf({makeAddOn("maps/doom2 [v1.2].txt", {{Description, "A castle\n  with <b>a crypt</b>."},
                                                  {Title, "Castle & Keep"},
                                                  {Deathmatch, "No"}})},
             "../");
  const std::size_t start = page.find("<section>");
  ASSERT_NE(start, std::string::npos);
  // Compared to the very end of the page, so nothing unexpected can follow the section. In the
  // link the blank and the brackets become %20, %5B and %5D while the slash stays; the "../" goes
  // into the target only, not into the text shown.
  EXPECT_EQ(page.substr(start),
            "<section>\n"
            "<h2><bdi>Castle &amp; Keep</bdi></h2>\n"
            "<dl>\n"
            "<dt>Title</dt><dd><bdi>Castle &amp; Keep</bdi></dd>\n"
            "<dt>Description</dt><dd class=\"description\"><bdi>A castle\n"
            "  with &lt;b&gt;a crypt&lt;/b&gt;.</bdi></dd>\n"
            "<dt>Deathmatch</dt><dd><bdi>No</bdi></dd>\n"
            "<dt>Description file</dt><dd><a href=\"../maps/doom2%20%5Bv1.2%5D.txt\">"
            "<bdi>maps/doom2 [v1.2].txt</bdi></a></dd>\n"
            "</dl>\n"
            "</section>\n"
            "<footer><p>1 add-on</p></footer>\n</body>\n</html>\n");
}

TEST(HtmlRecords, HeadingFallsBackToTheFileNameThenThePath) {
  const std::string page =
      pageOf({makeAddOn("a.txt", {{FileName, "A.WAD"}}), makeAddOn("b\n.txt", {})});
  EXPECT_NE(page.find("<h2><bdi>A.WAD</bdi></h2>"), std::string::npos);
  EXPECT_NE(page.find("<h2><bdi>b\\u{A}.txt</bdi></h2>"), std::string::npos);
}

TEST(HtmlRecords, HostileTextStaysInsideItsField) {
  const std::vector<AddOn> addOns = testing::hostileAddOns();
  const std::string page = pageOf(addOns);
  EXPECT_TRUE(isValidUtf8(page));
  // The check for leftover markup starts at the heading, because the tags of the head and its
  // style are not in the list removed below.
  const std::size_t body = page.find("<h1>");
  ASSERT_NE(body, std::string::npos);
  // The page's own markup only: no tag but those it writes, every text isolated.
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_EQ(occurrences(page, "<section>"), addOns.size());
  EXPECT_EQ(occurrences(page, "<bdi>"), occurrences(page, "</bdi>"));
  EXPECT_EQ(occurrences(page, "<a href=\""), addOns.size());
  // Without the tags the page writes, no "<" is left: no field's text became markup.
  std::string text = page.substr(body);
  for (const std::string_view tag :
       {"<h1>",  "</h1>", "<section>", "</section>", "<h2>",     "</h2>",
        "<dl>",  "</dl>", "<dt>",      "</dt>",      "<dd>",     "<dd class=\"description\">",
        "</dd>", "<bdi>", "</bdi>",    "</a>",       "<footer>", "</footer>",
        "<p>",   "</p>",  "</body>",   "</html>"}) {
    // The search goes on at the same place, not behind it: after the erase, the text that followed
    // the tag begins there.
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at)) {
      text.erase(at, tag.size());
    }
  }
  // A link's target holds only the bytes percent-encoding leaves.
  for (std::size_t at = text.find("<a href=\""); at != std::string::npos;
       at = text.find("<a href=\"")) {
    // Without an end to the tag, the lengths computed from this position would wrap around.
    const std::size_t close = text.find("\">", at);
    ASSERT_NE(close, std::string::npos);
    // 9 is the length of <a href=" and so skips to the target: with the tag at 100 and its closing
    // quote at 120, the target is the 11 bytes from 109.
    const std::string target = text.substr(at + 9, close - at - 9);
    EXPECT_EQ(target.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                       "0123456789-._~/%"),
              std::string::npos)
        << target;
    // The 2 takes in the closing quote and bracket. Erasing the opening tag is also what ends the
    // loop, which searches from the start each time.
    text.erase(at, close + 2 - at);
  }
  EXPECT_EQ(text.find('<'), std::string::npos) << text;
  for (const char c : page) {
    // Where char is signed, the bytes of a multi-byte character are negative and would count as
    // below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte >= 0x20 || c == '\n') << "control byte " << int(byte);
  }
  // A value's embedding is kept and ends with its <bdi>; a name's is shown.
  EXPECT_NE(page.find("<dt>Title</dt><dd><bdi>\xE2\x80\xAE"
                      "evil\xE2\x81\xA6 isolate</bdi></dd>"),
            std::string::npos);
  EXPECT_NE(page.find("<dt>File name</dt><dd><bdi>\\u{202E}daw.exe</bdi></dd>"), std::string::npos);
  // The closing </a> ties this match to the link's text, as a heading made from the path would
  // lack it.
  EXPECT_NE(page.find("<bdi>maps/\\u{202E}txt.exe</bdi></a>"), std::string::npos);
}

}  // namespace
}  // namespace wadroll

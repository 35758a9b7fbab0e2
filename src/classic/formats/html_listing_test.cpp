/*
 * Checks the HTML table listing byte for byte: entries go through a listing object, and the
 * resulting page is compared with, or searched for, lines written out by hand. An entry's
 * description has 20 slots and each slot is a line, so the expected rows pad their text with empty
 * lines. A shared helper builds the classic form; tests of the UTF-8 form build their own listing
 * with a URL function. The limit tests expect a run failure instead of a page once a line is too
 * long.
 */
#include "classic/formats/html_listing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "classic/listing/listing_run.h"
#include "support/description_files.h"
#include "support/failures.h"
#include "support/listing_bytes.h"
#include "support/temp_dir.h"

namespace wadroll {
namespace {

using testing::kCastleKeepEntry;

using testing::crlfLines;
using testing::visible;

using Entry = testing::ListedEntry;

// Builds a new listing for every call, so the first row of each page is white. Without a URL
// function the listing takes its classic form.
std::string htmlListing(const std::vector<Entry>& entries) {
  HtmlListing listing;
  return testing::listingBytes(listing, entries);
}

// Gives `count` line ends and nothing else, the form in which unfilled description slots appear in
// the page.
std::string emptyLines(int count) {
  return crlfLines(std::vector<std::string>(count, ""));
}

const std::string kHeading = crlfLines({
    "<HTML><TITLE>Doom Wad TxT's</TITLE><BODY bgcolor=#FFFFFF>",
    "<TABLE border=0 width=100%><TR><TD>Name</TD><TD>Misc</TD><TD>Desc</TD></TR>",
});
const std::string kClosing = "</TABLE></BODY></HTML>\r\n";

// The first entry fills two slots, leaving 20 - 2 = 18 empty lines. The second has no description:
// its 20 empty lines come first and the dash line after them. Its episode is not set and shows as
// the default dash.
TEST(HtmlListing, WritesTwoRows) {
  const std::vector<Entry> entries = {
      {kCastleKeepEntry, "C:\\WADS\\KEEP.TXT"},
      {{.title = "Old Mines", .fileName = "MINES.WAD", .playModes = "S C D "},
       "C:\\WADS\\MINES.TXT"},
  };
  const std::string expected =
      kHeading +
      crlfLines({"<TR><TD bgcolor=#FFFFFF>Castle Keep (KEEP.WAD, <a "
                 "Href=file://C:\\WADS\\KEEP.TXT>C:\\WADS\\KEEP.TXT</a>)",
                 "</TD><TD bgcolor=#FFFFFF>E1M1 S C NS </TD><TD bgcolor=#FFFFFF>",
                 "A small castle level with", "a hidden crypt."}) +
      emptyLines(18) + crlfLines({"</TD></TR>"}) +
      crlfLines({"<TR><TD bgcolor=#B8C880>Old Mines (MINES.WAD, <a "
                 "Href=file://C:\\WADS\\MINES.TXT>C:\\WADS\\MINES.TXT</a>)",
                 "</TD><TD bgcolor=#B8C880>- S C D </TD><TD bgcolor=#B8C880>"}) +
      emptyLines(20) + crlfLines({"-", "</TD></TR>"}) + kClosing;
  EXPECT_EQ(visible(htmlListing(entries)), visible(expected));
}

// Equal entries leave the colour as the only difference between the rows. The shade goes 1, 2, 1,
// and the third row shows that it returns to white.
TEST(HtmlListing, RowsAlternateTheirColourOverTheListing) {
  const WadEntry same{.title = "T", .description = {"d"}};
  const std::string page = htmlListing({{same, "A"}, {same, "A"}, {same, "A"}});
  std::string expected = kHeading;
  for (const char* colour : {"#FFFFFF", "#B8C880", "#FFFFFF"}) {
    const std::string c = colour;
    expected += crlfLines({"<TR><TD bgcolor=" + c + ">T (, <a Href=file://A>A</a>)",
                           "</TD><TD bgcolor=" + c + ">- </TD><TD bgcolor=" + c + ">", "d"}) +
                emptyLines(19) + crlfLines({"</TD></TR>"});
  }
  EXPECT_EQ(visible(page), visible(expected + kClosing));
}

TEST(HtmlListing, DashFollowsTheSlotsWhenSlotOneIsEmpty) {
  const struct {
    const char* what;
    WadEntry entry;
    std::string descCell;  // the lines after the Misc line, up to the row's end
  } cases[] = {
      {"slot 1 empty, slot 2 filled",
       {.description = {"", "two"}},
       crlfLines({"", "two"}) + emptyLines(18) + crlfLines({"-"})},
      {"slot 1 of blanks is not empty",
       {.description = {"  "}},
       crlfLines({"  "}) + emptyLines(19)},
      {"all slots filled",
       {.description = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                        "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"}},
       crlfLines({"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                  "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string expected = kHeading +
                                 crlfLines({" (, <a Href=file://P>P</a>)",
                                            "</TD><TD bgcolor=#FFFFFF>- </TD><TD bgcolor=#FFFFFF>"})
                                     .insert(0, "<TR><TD bgcolor=#FFFFFF>") +
                                 c.descCell + crlfLines({"</TD></TR>"}) + kClosing;
    EXPECT_EQ(visible(htmlListing({{c.entry, "P"}})), visible(expected));
  }
}

// A blank becomes a reference in the link's target, where it would end the unquoted value, and
// stays a blank in the link's text. Quotes stay as they are in content, and the bytes 0x94 and
// 0x99 pass through undecoded in the classic form.
TEST(HtmlListing, EscapesTextFromTheInput) {
  const WadEntry entry{.title = "<script>alert(1)</script>",
                       .fileName = "A&B.WAD",
                       .episode = "E<1>",
                       .playModes = "S ",
                       .description = {"Tom & Jerry <3", "\x94\x99 \"quoted\" 'single'"}};
  const std::string page = htmlListing({{entry, "my wads\\a>b.txt"}});
  const std::string expected =
      kHeading +
      crlfLines({"<TR><TD bgcolor=#FFFFFF>&lt;script&gt;alert(1)&lt;/script&gt; (A&amp;B.WAD, <a "
                 "Href=file://my&#32;wads\\a&gt;b.txt>my wads\\a&gt;b.txt</a>)",
                 "</TD><TD bgcolor=#FFFFFF>E&lt;1&gt; S </TD><TD bgcolor=#FFFFFF>",
                 "Tom &amp; Jerry &lt;3", "\x94\x99 \"quoted\" 'single'"}) +
      emptyLines(18) + crlfLines({"</TD></TR>"}) + kClosing;
  EXPECT_EQ(visible(page), visible(expected));
}

// The first line of a row is escaped whichever of its parts alone needs it, a path with a byte
// that only a link's target escapes included.
TEST(HtmlListing, EscapesEachPartOfTheNameLineOnItsOwn) {
  // The classic form writes the first line in parts when nothing in it needs a reference, so each
  // condition of that choice needs a case where it decides. The path `a=b c.txt` holds no byte
  // that content escapes, so only the attribute check catches it. The last case needs nothing and
  // takes the direct way.
  struct Case {
    std::string title;
    std::string fileName;
    std::string path;
    std::string line;
  };
  const Case cases[] = {
      {"A&B", "F.WAD", "p.txt", "A&amp;B (F.WAD, <a Href=file://p.txt>p.txt</a>)"},
      {"T", "<F>.WAD", "p.txt", "T (&lt;F&gt;.WAD, <a Href=file://p.txt>p.txt</a>)"},
      {"T", "F.WAD", "a=b c.txt", "T (F.WAD, <a Href=file://a&#61;b&#32;c.txt>a=b c.txt</a>)"},
      {"T", "F.WAD", "a&b.txt", "T (F.WAD, <a Href=file://a&amp;b.txt>a&amp;b.txt</a>)"},
      {"T", "F.WAD", "p.txt", "T (F.WAD, <a Href=file://p.txt>p.txt</a>)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const WadEntry entry{.title = c.title, .fileName = c.fileName, .description = {"d"}};
    const std::string expected =
        kHeading +
        crlfLines({"<TR><TD bgcolor=#FFFFFF>" + c.line,
                   "</TD><TD bgcolor=#FFFFFF>- </TD><TD bgcolor=#FFFFFF>", "d"}) +
        emptyLines(19) + crlfLines({"</TD></TR>"}) + kClosing;
    EXPECT_EQ(visible(htmlListing({{entry, c.path}})), visible(expected));
  }
}

// The URL function returns a path unlike the one listed, which shows where each part comes from:
// the target is built from the returned path, the visible text from the list line. Byte 0x99
// becomes %99 in the target and U+00D6 in the decoded text.
TEST(HtmlListing, TheUtf8FormDeclaresItsSetAndLinksByAFileUrl) {
  std::vector<std::string> asked;
  HtmlListing listing([&asked](std::string_view entryPath) {
    asked.emplace_back(entryPath);
    return "/home/me/my wads/a&b/bj\x99rn.txt";
  });
  const std::string page = testing::listingBytes(
      listing, {{{.title = "T", .description = {"d"}}, "my wads\\A&B\\BJ\x99RN.TXT"}});
  const std::string expected =
      crlfLines(
          {"<HTML><META charset=\"utf-8\"><TITLE>Doom Wad TxT's</TITLE><BODY "
           "bgcolor=#FFFFFF>",
           "<TABLE border=0 width=100%><TR><TD>Name</TD><TD>Misc</TD><TD>Desc</TD></TR>",
           "<TR><TD bgcolor=#FFFFFF>T (, <a "
           "Href=\"file:///home/me/my%20wads/a%26b/bj%99rn.txt\">my wads\\A&amp;B\\BJ\u00D6RN.TXT</"
           "a>)",
           "</TD><TD bgcolor=#FFFFFF>- </TD><TD bgcolor=#FFFFFF>", "d"}) +
      emptyLines(19) + crlfLines({"</TD></TR>"}) + kClosing;
  EXPECT_EQ(visible(page), visible(expected));
  EXPECT_EQ(asked, std::vector<std::string>{"my wads\\A&B\\BJ\x99RN.TXT"});
}

// A directional control or a right-to-left letter in one field must not reorder the rest of the
// row. The UTF-8 form puts each field that may change the direction in an isolate of its own,
// its text made so that nothing reaches past the isolate's end; the classic form keeps its bytes.
TEST(HtmlListing, EachFieldThatMayChangeDirectionIsAnIsolateInTheUtf8Form) {
  // These are the right-to-left override, the pop that ends an isolate, and the right-to-left
  // isolate.
  const std::string rlo = "\u202E", pdi = "\u2069", rli = "\u2067";
  // Each field strains its isolate differently. The file name begins with a pop that matches
  // nothing in it, and the pop is dropped. The episode leaves an isolate open, so a pop is added.
  // The first slot holds a paragraph separator, which becomes a blank.
  const WadEntry entry{
      .title = "Evil " + rlo + "TXT.exe",
      .fileName = pdi + rlo + "B.WAD",
      .episode = rli + "E1M1",
      .playModes = "S ",
      .description = {"a\u2029" + rlo + "<b>", "plain", "\u05E9\u05DC\u05D5\u05DD"}};
  const std::string path = "dir/" + rlo + "x.txt";

  HtmlListing utf8([](std::string_view entryPath) { return "/" + std::string(entryPath); });
  const std::string page = testing::listingBytes(utf8, {{entry, path}});
  const std::string row =
      crlfLines({"<TR><TD bgcolor=#FFFFFF><bdi>Evil " + rlo + "TXT.exe</bdi> (<bdi>" + rlo +
                     "B.WAD</bdi>, <a Href=\"file:///dir/%E2%80%AEx.txt\"><bdi>dir/" + rlo +
                     "x.txt</bdi></a>)",
                 "</TD><TD bgcolor=#FFFFFF><bdi>" + rli + "E1M1" + pdi +
                     "</bdi> S </TD><TD bgcolor=#FFFFFF>",
                 "<bdi>a " + rlo + "&lt;b&gt;</bdi>", "plain",
                 "<bdi>\u05E9\u05DC\u05D5\u05DD</bdi>"}) +
      emptyLines(17) + crlfLines({"</TD></TR>"});
  EXPECT_NE(page.find("\r\n" + row), std::string::npos) << visible(page);

  // Left-to-right text needs no isolate, with letters beyond ASCII too.
  const std::string plain = testing::listingBytes(
      utf8,
      {{{.title = "Caf\u00E9", .fileName = "F.WAD", .episode = "E1", .description = {"\u2500"}},
        "Bj\u00F6rn"}});
  // This page comes from the same listing object, whose shade runs on from the earlier page, so
  // the check looks only for the element and not at whole rows.
  EXPECT_EQ(plain.find("<bdi>"), std::string::npos) << visible(plain);

  // The element and the pops added for the isolates a line leaves open count for nothing against
  // the longest-line limit, which counts the line's own characters.
  for (const std::size_t opened : {std::size_t{32767}, std::size_t{32768}}) {
    // Each control takes three bytes but counts as one character: 32,767 of them are 98,301 bytes
    // and still pass, while one more fails.
    std::string isolates;
    for (std::size_t i = 0; i < opened; ++i) {
      isolates += rli;
    }
    HtmlListing fresh([](std::string_view entryPath) { return std::string(entryPath); });
    const std::optional<RunError> failure = testing::failureOf([&] {
      testing::listingBytes(fresh, {{{.description = {isolates}}, "p"}});
    });
    EXPECT_EQ(testing::failureAt(failure),
              opened <= 32767 ? "none"
                              : testing::failureAt(ErrorNumber::IllegalFunctionCall,
                                                   FailingOperation::WriteLine, kOutputChannel))
        << opened;
  }

  // Without a URL function the same entry keeps its stray pop, open isolate and paragraph
  // separator, and its path stands unencoded in the target. Only the angle brackets around b are
  // changed.
  HtmlListing classic;
  const std::string classicPage = testing::listingBytes(classic, {{entry, path}});
  const std::string classicRow =
      crlfLines({"<TR><TD bgcolor=#FFFFFF>Evil " + rlo + "TXT.exe (" + pdi + rlo +
                     "B.WAD, <a Href=file://dir/" + rlo + "x.txt>dir/" + rlo + "x.txt</a>)",
                 "</TD><TD bgcolor=#FFFFFF>" + rli + "E1M1 S </TD><TD bgcolor=#FFFFFF>",
                 "a\u2029" + rlo + "&lt;b&gt;", "plain", "\u05E9\u05DC\u05D5\u05DD"}) +
      emptyLines(17) + crlfLines({"</TD></TR>"});
  EXPECT_EQ(visible(classicPage), visible(kHeading + classicRow + kClosing));
}

// The longest-line limit, 32,767 bytes, applies to a line as it would be without escaping: a
// title of 10,000 ampersands (10,060 bytes, 50,060 escaped) is written, and each escaped line is
// refused exactly when its unescaped form passes the limit.
TEST(HtmlListing, TheLineLimitAppliesToTheUnescapedLine) {
  // The first line's markup around the title and file name, with the list line "P".
  constexpr std::size_t kNameMarkup =
      sizeof("<TR><TD bgcolor=#FFFFFF> (, <a Href=file://P>P</a>)") - 1;
  // The second line's markup around the episode.
  constexpr std::size_t kMiscMarkup =
      sizeof("</TD><TD bgcolor=#FFFFFF> </TD><TD bgcolor=#FFFFFF>") - 1;
  const auto amps = [](std::size_t count) { return std::string(count, '&'); };
  // Five bytes for each ampersand: 32,767 of them come to 163,835 bytes, far past the limit that
  // the unescaped line just meets.
  const auto escaped = [](std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
      text += "&amp;";
    }
    return text;
  };
  // Each kind of line is tried at 32,767 bytes and at 32,768, so a count that is off by one, or
  // that includes the references, fails a case. Fixed markup counts towards the limit, so its size
  // is taken off the text; a description line has none and reaches the limit by its text alone.
  const struct {
    const char* what;
    WadEntry entry;
    std::string line;  // the escaped line that must be in the page; empty: the entry fails
  } cases[] = {
      {"a title of 10,000 ampersands",
       {.title = amps(10000)},
       "<TR><TD bgcolor=#FFFFFF>" + escaped(10000) + " (, <a Href=file://P>P</a>)"},
      {"a first line at the limit",
       {.title = amps(32767 - kNameMarkup)},
       "<TR><TD bgcolor=#FFFFFF>" + escaped(32767 - kNameMarkup) + " (, <a Href=file://P>P</a>)"},
      {"a first line one byte over", {.title = amps(32768 - kNameMarkup)}, ""},
      {"a second line at the limit",
       {.episode = amps(32767 - kMiscMarkup)},
       "</TD><TD bgcolor=#FFFFFF>" + escaped(32767 - kMiscMarkup) + " </TD><TD bgcolor=#FFFFFF>"},
      {"a second line one byte over", {.episode = amps(32768 - kMiscMarkup)}, ""},
      {"a description line at the limit", {.description = {amps(32767)}}, escaped(32767)},
      {"a description line one byte over", {.description = {amps(32768)}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string page;
    const std::optional<RunError> failure = testing::failureOf([&] {
      page = htmlListing({{c.entry, "P"}});
    });
    if (c.line.empty()) {
      EXPECT_EQ(testing::failureAt(failure),
                testing::failureAt(ErrorNumber::IllegalFunctionCall, FailingOperation::WriteLine,
                                   kOutputChannel));
    } else {
      EXPECT_EQ(testing::failureAt(failure), "none");
      // Line ends on both sides make this match a whole line, so one cut short or joined to its
      // neighbour is not found.
      EXPECT_NE(page.find("\r\n" + c.line + "\r\n"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace wadroll

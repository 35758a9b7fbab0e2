/*
 * Builds whole pages in memory from made-up records and takes their text apart again. pageOf runs
 * a writer through begin, one write per record and end, and hands back the bytes; between cuts the
 * records' data or the noscript rows out of them. Data is parsed before it is compared with an
 * expected record, so key order and the way a character is escaped do not matter, while a row
 * compared whole must match to the byte. ASSERT_EQ on a list's size ends a test before it indexes
 * past the end.
 */
#include "modern/writers/html_records.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/addon_records.h"
#include "support/memory_byte_sink.h"
#include "modern/writers/shown_text.h"

namespace wadroll {
namespace {

using enum loose::Field;
using testing::makeAddOn;

// The sink is declared before the writer, which holds only a reference to it. No collection name
// is passed, so a page made here has the fallback heading.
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

// Counts matches that do not overlap, as each search starts behind the last match: "aa" is found
// once in "aaa". `part` must not be empty, or the search would stay in one place and never end.
std::size_t occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

// The texts between `open` and the next `close`, in page order.
std::vector<std::string> between(std::string_view page, std::string_view open,
                                 std::string_view close) {
  std::vector<std::string> parts;
  for (std::size_t at = page.find(open); at != std::string_view::npos; at = page.find(open, at)) {
    at += open.size();
    const std::size_t end = page.find(close, at);
    if (end == std::string_view::npos) {
      // ASSERT macros return without a value, so they cannot stand in a function that returns one.
      // This records the failure, and the parts found so far still go back to the caller.
      ADD_FAILURE() << "unclosed " << open;
      break;
    }
    parts.emplace_back(page.substr(at, end - at));
    at = end;
  }
  return parts;
}

// Runs up to the tag's ">", so the "page-keys" element, which has the same type but then an id,
// does not match and the matches count records only.
constexpr std::string_view kRecordOpen = "<script type=\"application/json\">";

TEST(HtmlRecords, PageAroundTheRecords) {
  const std::string empty = pageOf({});
  EXPECT_TRUE(
      empty.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"));
  EXPECT_NE(empty.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
            std::string::npos);
  EXPECT_NE(empty.find("<style>"), std::string::npos);
  EXPECT_NE(empty.find("prefers-color-scheme:dark"), std::string::npos);
  EXPECT_NE(empty.find("@media print"), std::string::npos);
  EXPECT_EQ(occurrences(empty, kRecordOpen), 0);
  EXPECT_NE(empty.find("<script type=\"application/json\" id=\"page-keys\">"), std::string::npos);
  EXPECT_TRUE(empty.ends_with("})();\n</script>\n</body>\n</html>\n"));
  // Zero takes the plural, and the script follows the footer directly, so an empty page has no
  // note between them.
  EXPECT_NE(empty.find("<footer><p>0 add-ons</p></footer>\n<script>"), std::string::npos);
  // Self-contained: nothing fetched from elsewhere.
  EXPECT_EQ(empty.find("src="), std::string::npos);
  EXPECT_EQ(empty.find("<link"), std::string::npos);
  EXPECT_EQ(empty.find("url("), std::string::npos);
  EXPECT_EQ(empty.find("@import"), std::string::npos);
  EXPECT_EQ(empty.find("http"), std::string::npos);
  EXPECT_NE(pageOf({makeAddOn("a.txt", {})}).find("<footer><p>1 add-on</p></footer>"),
            std::string::npos);
}

// Follows one record into both of its forms. "May 8, 2016" stays as written in "d" and becomes
// 20160508 in "dk"; DOOM2 becomes "Doom II" in "g" but stays as written in "facts"; "Yes" for
// deathmatch adds the mark DM, while "No" for music shows only in "more".
TEST(HtmlRecords, EachRecordAsJsonAndAsARow) {
  const std::string page =
      pageOf({makeAddOn("maps/doom2 [v1.2].txt", {{Description, "A castle\n  with <b>a crypt</b>."},
                                                  {Title, "Castle & Keep"},
                                                  {Author, "Jo"},
                                                  {ReleaseDate, "May 8, 2016"},
                                                  {Game, "DOOM2"},
                                                  {Deathmatch, "Yes"},
                                                  {Music, "No"},
                                                  {Credits, "id"}})},
             "../");
  const std::vector<std::string> records = between(page, kRecordOpen, "</script>");
  ASSERT_EQ(records.size(), 1);
  EXPECT_EQ(nlohmann::json::parse(records[0]), nlohmann::json::parse(R"({
    "t": "Castle & Keep", "a": "Jo", "d": "May 8, 2016", "dk": "20160508",
    "g": "Doom II", "facts": [["Game", "DOOM2"]], "k": ["DM"],
    "x": ["A castle with <b>a crypt</b>."],
    "more": [[11, "id"], [16, "Yes"], [21, "No"]],
    "p": "maps/doom2 [v1.2].txt", "h": "../maps/doom2%20%5Bv1.2%5D.txt"})"));
  const std::vector<std::string> articles = between(page, "<noscript>", "</noscript>");
  ASSERT_EQ(articles.size(), 1);
  // A field without a value keeps its empty span, here "mp" and "sz". The ampersand is an entity
  // here but plain in the JSON, since browsers do not decode entities inside a script element.
  EXPECT_EQ(articles[0],
            "<article class=\"row\"><h2><a href=\"../maps/doom2%20%5Bv1.2%5D.txt\">"
            "<bdi>Castle &amp; Keep</bdi></a></h2>"
            "<span class=\"by\"><bdi>Jo</bdi></span><span class=\"dt\"><bdi>May 8, 2016</bdi></span>"
            "<span class=\"gm\"><bdi>Doom II</bdi></span><span class=\"mp\"></span>"
            "<span class=\"mks\"><abbr class=\"mk\" title=\"deathmatch\">DM</abbr></span>"
            "<span class=\"sz\"></span></article>");
}

// The script sorts by "dk" as text; it must be the order --sort date gives (reading/addon/release_date):
// a year before its months, a month before its days, no key for no date.
TEST(HtmlRecords, TheDateSortKeyIsTheReleaseDateRead) {
  // A part the text does not give becomes 00, so 20110300 sorts after 20110228 and before
  // 20110301. "12/05/2012" is read month first, as 20121205, and a second date in brackets does
  // not count.
  const struct {
    const char* date;
    const char* key;  // "" when there is none
  } cases[] = {
      {"May 2010 (updated 12/22/13)", "20100500"},
      {"2011-03", "20110300"},
      {"12/05/2012", "20121205"},
      {"16th October 2016 (30th October for v3)", "20161016"},
      {"1996", "19960000"},
      {"TBA", ""},
  };
  for (const auto& c : cases) {
    const std::string page = pageOf({makeAddOn("a.txt", {{ReleaseDate, c.date}})});
    const std::vector<std::string> records = between(page, kRecordOpen, "</script>");
    ASSERT_EQ(records.size(), 1);
    const nlohmann::json record = nlohmann::json::parse(records[0]);
    EXPECT_EQ(record.value("dk", ""), c.key) << c.date;
  }
}

TEST(HtmlRecords, AWadIsLinkedAndItsMapsShownBesideTheGame) {
  AddOn addOn = makeAddOn("maps/keep #1.txt", {{Title, "Keep"}, {Game, "DOOM2"}});
  addOn.wad = "maps/keep #1.wad";
  addOn.wadMaps = {"MAP01", "MAP02"};
  const std::string page = pageOf({addOn}, "");
  const std::vector<std::string> records = between(page, kRecordOpen, "</script>");
  ASSERT_EQ(records.size(), 1);
  const nlohmann::json record = nlohmann::json::parse(records[0]);
  EXPECT_EQ(record["facts"], nlohmann::json::parse(R"([["Game", "DOOM2"],
      ["Maps in its WADs", "MAP01-MAP02"], ["File", "keep #1.wad"], ["Size", "0 bytes"]])"));
  // A raw "#" would begin the link's fragment and cut the file name short, so it is written %23.
  EXPECT_EQ(record["wd"], "maps/keep%20%231.wad");
  // The row: the maps the WAD holds where the text names none, and the WAD's size.
  EXPECT_EQ(record["m"], "MAP01-MAP02");
  EXPECT_EQ(record["z"], "0 B");
  const std::vector<std::string> rows = between(page, "<noscript>", "</noscript>");
  ASSERT_EQ(rows.size(), 1);
  EXPECT_NE(rows[0].find("<span class=\"mp\"><bdi>MAP01-MAP02</bdi></span>"), std::string::npos)
      << rows[0];
  EXPECT_NE(rows[0].find("<span class=\"sz\">0 B</span>"), std::string::npos) << rows[0];
}

// The card says what the text output says of an archive: the member read and the names of its
// WADs, PK3s and patches, one a line, each name shown as the text output shows it.
TEST(HtmlRecords, AnArchiveShowsTheMemberReadAndItsNames) {
  // The first record was read from a member inside the archive and gets the fact "Read from"; the
  // second has no member, its text lying beside the archive, and gets "Archive" with the archive's
  // path instead.
  AddOn inside = makeAddOn("maps/keep.zip", {{Title, "Keep"}, {Game, "DOOM2"}});
  inside.archive = {"maps/keep.zip", 5000,        "docs/keep.txt", {"keep.wad", "b\xE2\x80\xAE<i>.wad"},
                    {"x.pk3"},       {"fix.deh"}};
  AddOn beside = makeAddOn("maps/keep.txt", {{Title, "Keep"}});
  beside.archive = {"maps/keep.zip", 5000, "", {"keep.wad"}, {}, {}};
  const std::string page = pageOf({inside, beside});
  const std::vector<std::string> records = between(page, kRecordOpen, "</script>");
  ASSERT_EQ(records.size(), 2);
  EXPECT_EQ(nlohmann::json::parse(records[0])["facts"], nlohmann::json::parse(R"([
      ["Game", "DOOM2"], ["File", "keep.zip"], ["Size", "5000 bytes"],
      ["Read from", "docs/keep.txt"],
      ["WADs", "keep.wad\nb\\u{202E}<i>.wad"], ["PK3s", "x.pk3"],
      ["DeHackEd patches", "fix.deh"]])"));
  EXPECT_EQ(nlohmann::json::parse(records[1])["facts"], nlohmann::json::parse(R"([
      ["File", "keep.zip"], ["Size", "5000 bytes"], ["Archive", "maps/keep.zip"],
      ["WADs", "keep.wad"]])"));
  // 5000 / 1024 is 4.88, rounded to 4.9; the card's "Size" gives the bytes in full.
  EXPECT_EQ(nlohmann::json::parse(records[0])["z"], "4.9 KB");
}

TEST(HtmlRecords, EmptyFieldsLeftOutAndTheHeadingFallsBack) {
  const std::string page =
      pageOf({makeAddOn("a.txt", {{FileName, "A.WAD"}}), makeAddOn("b\n.txt", {})});
  const std::vector<std::string> rows = between(page, "<noscript>", "</noscript>");
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0],
            "<article class=\"row\"><h2><a href=\"a.txt\"><bdi>A.WAD</bdi></a></h2>"
            "<span class=\"by\"></span><span class=\"dt\"></span><span class=\"gm\"></span>"
            "<span class=\"mp\"></span><span class=\"mks\"></span><span class=\"sz\"></span>"
            "</article>");
  EXPECT_NE(rows[1].find("<h2><a href=\"b%0A.txt\"><bdi>b\\u{A}.txt</bdi></a></h2>"),
            std::string::npos);
  const std::vector<std::string> records = between(page, kRecordOpen, "</script>");
  ASSERT_EQ(records.size(), 2);
  // Whole objects are compared, so a key written with null or an empty string would fail too.
  EXPECT_EQ(nlohmann::json::parse(records[1]),
            nlohmann::json::parse(R"({"p": "b\\u{A}.txt", "h": "b%0A.txt"})"));
}

// Each block takes its own form: the drawing is a pair led by 2 that keeps its spaces and line
// breaks, the paragraph a plain string with its lines joined by a space, the list a pair led by 1
// with one item a line.
TEST(HtmlRecords, TheDescriptionBlockByBlock) {
  const std::string page = pageOf({makeAddOn(
      "art.txt", {{Description, "  /\\_/\\\n ( o.o )\n\nA cat,\nwrapped.\n\n- one\n- two"}})});
  const std::vector<std::string> records = between(page, kRecordOpen, "</script>");
  ASSERT_EQ(records.size(), 1);
  // The raw string needs its own delimiter j, because the drawing's last line ends in )" and would
  // close a plain one.
  EXPECT_EQ(nlohmann::json::parse(records[0])["x"], nlohmann::json::parse(R"j([
      [2, "  /\\_/\\\n ( o.o )"], "A cat, wrapped.", [1, "- one\n- two"]])j"));
}

// A record's row is written for readers without script while the first page lasts; the rest
// are data only, and a line says what the script is needed for.
TEST(HtmlRecords, RowsForTheFirstPageOnly) {
  std::vector<AddOn> addOns;
  // One record more than the 50 rows of the first page, the smallest number that brings out the
  // note: 51 - 50 is the "other 1" it speaks of. Taking one away again below must remove it.
  for (int i = 0; i < 51; ++i) {
    addOns.push_back(makeAddOn("a" + std::to_string(i) + ".txt", {{FileName, "a.wad\nb.wad"}}));
  }
  const std::string page = pageOf(addOns);
  EXPECT_EQ(occurrences(page, kRecordOpen), 51);
  EXPECT_EQ(occurrences(page, "<noscript><article class=\"row\">"), 50);
  EXPECT_NE(page.find("<noscript><p class=\"note\">These are the first 50; the page needs script "
                      "to show the other 1, and to search and sort them.</p></noscript>"),
            std::string::npos);
  // A file name of two lines is shown on two.
  const nlohmann::json record = nlohmann::json::parse(between(page, kRecordOpen, "</script>")[0]);
  EXPECT_EQ(record["f"], "a.wad\nb.wad");
  EXPECT_EQ(record["more"], nlohmann::json::parse(R"([[1, "a.wad\nb.wad"]])"));
  EXPECT_EQ(occurrences(pageOf(addOns), "<noscript><p class=\"note\">"), 1);
  addOns.pop_back();
  EXPECT_EQ(occurrences(pageOf(addOns), "<p class=\"note\">"), 0);
}

TEST(HtmlRecords, NamedAfterTheCollection) {
  MemoryByteSink sink;
  HtmlRecordWriter writer(sink, "", "My <WADs>");
  writer.begin();
  writer.end();
  EXPECT_NE(sink.bytes().find("<title>My &lt;WADs&gt;</title>"), std::string::npos);
  EXPECT_NE(sink.bytes().find("<h1><bdi>My &lt;WADs&gt;</bdi></h1>"), std::string::npos);
  EXPECT_NE(pageOf({}).find("<title>Add-ons</title>"), std::string::npos);
}

TEST(HtmlRecords, ThousandsParted) {
  std::vector<AddOn> addOns(1234, makeAddOn("a.txt", {}));
  EXPECT_NE(pageOf(addOns).find("<footer><p>1,234 add-ons</p></footer>"), std::string::npos);
}

// Replacing "<" alone is enough, since a closing tag and a comment both begin with it; text
// without one comes out unchanged.
TEST(HtmlRecords, ScriptJsonHoldsNoTagOpening) {
  const struct {
    std::string_view json;
    std::string_view safe;
  } cases[] = {
      {R"("</script>")", R"("\u003c/script>")"},
      {R"("<!--")", R"("\u003c!--")"},
      {R"({"a":"x"})", R"({"a":"x"})"},
  };
  for (const auto& c : cases) {
    std::string out;
    appendScriptJson(out, c.json);
    EXPECT_EQ(out, c.safe);
    EXPECT_EQ(nlohmann::json::parse(out), nlohmann::json::parse(c.json));
  }
}

TEST(HtmlRecords, HostileTextStaysInsideItsField) {
  const std::vector<AddOn> addOns = testing::hostileAddOns();
  const std::string page = pageOf(addOns);
  EXPECT_TRUE(isValidUtf8(page));
  for (const char c : page) {
    const auto byte = static_cast<unsigned char>(c);
    // Without the cast, UTF-8 bytes above 127 would be negative where char is signed and fail
    // here. A tab or carriage return fails; only the line feed is let through.
    EXPECT_TRUE(byte >= 0x20 || c == '\n') << "control byte " << int(byte);
  }
  // Every record's data is JSON that holds no "<" at all, so no field can end its element.
  const std::vector<std::string> records = between(page, kRecordOpen, "</script>");
  ASSERT_EQ(records.size(), addOns.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].find('<'), std::string::npos) << records[i];
    const nlohmann::json record = nlohmann::json::parse(records[i]);
    EXPECT_EQ(record["p"], shownText(addOns[i].path, {Bidi::Shown, LineFeeds::Shown}));
    // An empty title leaves out the key "t", and operator[] on a const object must not be asked
    // for a missing key.
    if (!addOns[i].field(Title).empty()) {
      EXPECT_EQ(record["t"], shownText(addOns[i].field(Title), {Bidi::Kept}));
    }
  }
  // Without the tags an article is written with, no "<" is left: no field became markup.
  std::vector<std::string> articles = between(page, "<noscript><article", "</noscript>");
  // Holds only while the hostile records fit on the first page: after 50, a record has data but no
  // row.
  ASSERT_EQ(articles.size(), addOns.size());
  for (std::string& text : articles) {
    // Counted before the loop below takes the tags out. A bdi left open would let one field's
    // bidirectional controls act on the text after it.
    EXPECT_EQ(occurrences(text, "<bdi>"), occurrences(text, "</bdi>"));
    for (const std::string_view tag :
         {" class=\"row\">", "</article>", "<h2>", "</h2>", "<span class=\"by\">",
          "<span class=\"dt\">", "<span class=\"gm\">", "<span class=\"mp\">",
          "<span class=\"mks\">", "<span class=\"sz\">", "</span>", "<bdi>", "</bdi>", "</a>",
          "</abbr>"}) {
      // After an erase the rest of the text has moved up to `at`, so the search goes on from the
      // same place.
      for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at)) {
        text.erase(at, tag.size());
      }
    }
    // A link's target holds only the bytes percent-encoding leaves.
    for (std::size_t at = text.find("<abbr class=\"mk\" title=\""); at != std::string::npos;
         at = text.find("<abbr class=\"mk\" title=\"")) {
      text.erase(at, text.find("\">", at) + 2 - at);
    }
    for (std::size_t at = text.find("<a href=\""); at != std::string::npos;
         at = text.find("<a href=\"")) {
      const std::size_t close = text.find("\">", at);
      ASSERT_NE(close, std::string::npos);
      // 9 is the length of the tag up to and including the opening quote. With the tag at 0 and
      // the target a.txt, `close` is 14, and 14 - 9 gives its 5 characters.
      const std::string target = text.substr(at + 9, close - at - 9);
      // These are the bytes appendLinkTarget leaves as they are, and the % of its escapes. The
      // colon is not among them, so a target with a scheme fails.
      EXPECT_EQ(target.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789-._~/%"),
                std::string::npos)
          << target;
      text.erase(at, close + 2 - at);
    }
    EXPECT_EQ(text.find('<'), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace wadroll

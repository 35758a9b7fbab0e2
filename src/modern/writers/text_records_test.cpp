/*
 * Compares the text output, byte for byte, with what a reader should see. Each test builds add-on
 * records and passes them to textOf, which drives one TextRecordWriter over a memory sink and
 * returns everything written. The tests go from plain fields to archive and WAD facts, then to the
 * claims that follow the fields, and last to hostile records, where rules about the bytes are
 * checked instead of an exact text.
 */
#include "modern/writers/text_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/addon_records.h"
#include "support/temp_dir.h"
#include "support/memory_byte_sink.h"

namespace wadroll {
namespace {

using enum loose::Field;
using testing::makeAddOn;

// One writer serves the whole list, since the empty line between blocks depends on what that
// writer has already written. `puts` may be null for a caller that needs only the text.
std::string textOf(const std::vector<AddOn>& addOns, std::size_t* puts = nullptr) {
  MemoryByteSink sink;
  TextRecordWriter writer(sink);
  writer.begin();
  for (const AddOn& addOn : addOns) {
    writer.write(addOn);
  }
  writer.end();
  if (puts != nullptr) {
    *puts = sink.puts();
  }
  return sink.bytes();
}

// The first records give their fields out of order on purpose: Deathmatch comes before Title in
// the list but after it in the output.
TEST(TextRecords, Blocks) {
  const struct {
    const char* what;
    std::vector<AddOn> addOns;
    std::string text;
  } cases[] = {
      {"nothing found", {}, ""},
      {"only the fields it has, in the template's order, values in one column",
       {makeAddOn("maps/keep.txt", {{Deathmatch, "No"},
                                    {Title, "Castle Keep"},
                                    {WhereToGet, "ftp://example.org/keep.zip"},
                                    {FileName, "KEEP.WAD"}})},
       "Path:                  maps/keep.txt\n"
       "Title:                 Castle Keep\n"
       "Files:                 KEEP.WAD\n"
       "Deathmatch:            No\n"
       "Where to get the file: ftp://example.org/keep.zip\n"},
      {"a value of several lines under its label, an empty line of it indented",
       {makeAddOn("keep.txt", {{Description, "A small castle\n  with a crypt.\n\nThe end."},
                               {Author, "Someone"}})},
       "Path:                  keep.txt\n"
       "Author:                Someone\n"
       "Description:\n"
       "    A small castle\n"
       "      with a crypt.\n"
       "    \n"
       "    The end.\n"},
      {"an empty line between blocks, none at the end; a path alone",
       {makeAddOn("a.txt", {{Title, "A"}}), makeAddOn("b.txt", {}),
        makeAddOn("c.txt", {{Title, "C"}})},
       "Path:                  a.txt\n"
       "Title:                 A\n"
       "\n"
       "Path:                  b.txt\n"
       "\n"
       "Path:                  c.txt\n"
       "Title:                 C\n"},
      {"controls, bidi controls and bytes that are no UTF-8 shown harmlessly",
       {makeAddOn("maps/\xE2\x80\xAE\xFFtxt\n.exe",
                  {{Title, "\x1B]0;pwned\x07 \xE2\x81\xA6x"}, {Bugs, "over\rwrite\r\nthis"}})},
       "Path:                  maps/\\u{202E}\xEF\xBF\xBDtxt\\u{A}.exe\n"
       "Title:                 \\u{1B}]0;pwned\\u{7} \\u{2066}x\n"
       "Known bugs:\n"
       "    over\\u{D}write\\u{D}\n"
       "    this\n"},
      {"a value's lines shown one by one: a character cut at a line's end, a control at its start",
       {makeAddOn("a.txt", {{Credits,
                             "cut\xE2\n\x1B"
                             "start\n\xC3\xA9\x7F"}})},
       "Path:                  a.txt\n"
       "Additional credits:\n"
       "    cut\xEF\xBF\xBD\n"
       "    \\u{1B}start\n"
       "    \xC3\xA9\\u{7F}\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::size_t puts = 0;
    EXPECT_EQ(testing::visible(textOf(c.addOns, &puts)), testing::visible(c.text));
    // Holds only if begin and end put nothing and the parting empty line travels with the block
    // after it. An empty list must give no put at all.
    EXPECT_EQ(puts, c.addOns.size()) << "one piece per record, handed over as it comes";
  }
}

TEST(TextRecords, WhatAnArchiveAndAWadShow) {
  AddOn inside = makeAddOn("keep.zip", {{Title, "Castle Keep"}}, 30);
  inside.archive = {"keep.zip", 5000,       "docs/keep.txt", {"keep.wad", "line\nfeed.wad"},
                    {},         {"fix.deh"}};
  AddOn beside = makeAddOn("keep.txt", {{Title, "Castle Keep"}}, 30);
  // Three maps in a row shrink to MAP01-MAP03, while MAP07 stands alone after the gap.
  inside.wadMaps = {"MAP01", "MAP02", "MAP03", "MAP07"};
  // An empty third value means no "Read from" line, and the expected text names the archive on an
  // "Archive" line instead. The single WAD stays on its label's line.
  beside.archive = {"keep.zip", 5000, "", {"keep.wad"}, {}, {}};
  beside.wad = "keep.wad";
  beside.wadMaps = {"E1M1"};
  EXPECT_EQ(textOf({inside, beside}),
            "Path:                  keep.zip\n"
            "File:                  keep.zip\n"
            "Size:                  5000 bytes\n"
            "Read from:             docs/keep.txt\n"
            "WADs:\n"
            "    keep.wad\n"
            "    line\\u{A}feed.wad\n"
            "DeHackEd patches:      fix.deh\n"
            "Maps in its WADs:      MAP01-MAP03, MAP07\n"
            "Title:                 Castle Keep\n"
            "\n"
            "Path:                  keep.txt\n"
            "File:                  keep.zip\n"
            "Size:                  5000 bytes\n"
            "Archive:               keep.zip\n"
            "WADs:                  keep.wad\n"
            "WAD:                   keep.wad\n"
            "Maps in its WADs:      E1M1\n"
            "Title:                 Castle Keep\n");
}

TEST(TextRecords, WhatTheTextClaimsAfterItsFields) {
  AddOn addOn = makeAddOn("keep.txt", {{ReleaseDate, "June 7, 2005"}, {Game, "Doom II"}}, 30);
  addOn.iwad = "doom2";
  // TITLEMAP has no number to continue, so it stays outside the range MAP01-MAP03.
  addOn.mapsClaimed = {"MAP01", "MAP02", "MAP03", "TITLEMAP"};
  // A level without a map loses the "MAP01: " part and one without an author the ", by" part,
  // which leaves "Exit" alone.
  addOn.levels = {{"MAP01", "Entry", "Ann"}, {"", "Exit", ""}};
  EXPECT_EQ(textOf({addOn}),
            "Path:                  keep.txt\n"
            "Release date:          June 7, 2005\n"
            "Game:                  Doom II\n"
            "Released:              2005-06-07\n"
            "IWAD:                  doom2\n"
            "Maps claimed:          MAP01-MAP03, TITLEMAP\n"
            "Levels:\n"
            "    MAP01: Entry, by Ann\n"
            "    Exit\n");
}

TEST(TextRecords, HostileRecordsGiveUtf8LinesWithoutControls) {
  const std::string text = textOf(testing::hostileAddOns());
  EXPECT_TRUE(isValidUtf8(text));
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the comparison with
    // 0x20, though they belong to valid UTF-8 characters.
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte >= 0x20 || c == '\n') << "control byte " << int(byte);
    EXPECT_NE(byte, 0x7F);
  }
  // The loop above sees single bytes, and those of U+202E and U+009B are all 0x80 or more, so
  // these two need a search for their whole sequences.
  EXPECT_EQ(text.find("\xE2\x80\xAE"), std::string::npos);
  EXPECT_EQ(text.find("\xC2\x9B"), std::string::npos);
  // Seven blocks, six empty lines parting them.
  std::size_t emptyLines = 0;
  // Moving on by one byte lets matches overlap: three line feeds in a row count as two empty
  // lines. An unindented empty line inside a block would therefore raise the count above six.
  for (std::size_t at = text.find("\n\n"); at != std::string::npos;
       at = text.find("\n\n", at + 1)) {
    ++emptyLines;
  }
  EXPECT_EQ(emptyLines, 6u);
}

}  // namespace
}  // namespace wadroll

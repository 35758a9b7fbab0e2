/*
 * Runs extractTidyEntry over description files held in memory and compares the record it fills
 * with an expected one. Two tables of cases go through the same helpers, which turn raw bytes into
 * a WadEntry and a list of lines into its description slots; whole records are compared, so a
 * field that a case leaves out must come back with its default. The other tests cover what needs
 * its own setup: the limit on description lines, the order of the flags, a file that is absent,
 * and how much of a file gets read.
 */
#include "classic/listing/tidy_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/description_files.h"
#include "support/entry_text.h"
#include "support/failures.h"
#include "platform/testing/memory_file_system.h"

namespace wadroll {
namespace {

using testing::continued;
using testing::crlfLines;
using testing::describe;
using testing::kCastleKeep;
using testing::kCastleKeepEntry;
using testing::labelled;

// Each call builds its own file system and table, so no case sees the file of another. The name
// given to add and the one given to extractTidyEntry must match, because the table finds the file
// by it.
WadEntry tidyEntryOf(std::string_view bytes) {
  MemoryFileSystem files;
  files.add("WAD.TXT", bytes);
  FileTable table(files);
  WadEntry entry;
  extractTidyEntry(table, "WAD.TXT", entry);
  return entry;
}

// The description slots 1, 2, ... filled with `lines`.
WadEntry describedAs(std::vector<std::string> lines) {
  WadEntry entry;
  // Nothing checks the bound here, so a case may list at most DescriptionSlots (20) lines. Slots
  // past the last line stay empty, as they do after reading a shorter description.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    entry.description[i] = lines[i];
  }
  return entry;
}

struct Case {
  const char* what;
  std::string file;
  WadEntry expected;
};

TEST(TidyEntry, ReadsLabelsAndValuesAsWritten) {
  // For the tab cases: "Title" is 5 columns wide and its three tabs lead to the stops 8, 16 and
  // 24, so the colon lands in column 25. "Title: Doom" is 11 columns wide, so the tab after it
  // becomes 5 blanks, up to 16.
  const Case cases[] = {
      {"the template padded to column 27", kCastleKeep, kCastleKeepEntry},
      {"single blanks around the colon, values trimmed at both ends",
       crlfLines(
           {"Title : Temple of the Fire and the Water  ", "Filename :totfatw.map", "Map # : lev1"}),
       WadEntry{.title = "Temple of the Fire and the Water",
                .fileName = "totfatw.map",
                .episode = "lev1"}},
      {"tabs expand to stops of 8 before the label is cut",
       crlfLines({"Title\t\t\t: Hexen - Curse of the lost gods", "FileName\t\t: curse2.wad",
                  "Description\t\t: An expansion episode for Hexen"}),
       WadEntry{.title = "Hexen - Curse of the lost gods",
                .fileName = "curse2.wad",
                .description = {"An expansion episode for Hexen"}}},
      {"a tab inside a value becomes the blanks up to its stop", crlfLines({"Title: Doom\tII"}),
       WadEntry{.title = "Doom     II"}},
      {"the first line of a field counts, whatever label it uses",
       crlfLines({labelled("Level #", "MAP01"), labelled("Episode and Level #", "E1M1"),
                  labelled("File name", "first.wad"), labelled("Filename", "second.wad"),
                  labelled("Music", "Yes"), labelled("New music", "No")}),
       WadEntry{.fileName = "first.wad", .episode = "MAP01", .newContent = "NM "}},
      {"labels of today's template, in any letter case",
       crlfLines({labelled("SOUNDS", "Yes"), labelled("graphics", "Yes"),
                  labelled("Cooperative 2-4 Player", "Designed for"),
                  labelled("Deathmatch 4-8 Player", "yes"), labelled("General Description", "x")}),
       WadEntry{.playModes = "C D ", .newContent = "NS NG ", .description = {"x"}}},
      {"a leading * marks a label", crlfLines({"*Title                   :SHOGUN"}),
       WadEntry{.title = "SHOGUN"}},
      {"an indented line, a line without a colon and an unknown label fill nothing",
       crlfLines({"  Title : indented", "Title Castle Keep", "Titles : not a label",
                  "Map description and more"}),
       WadEntry{}},
      {"an empty episode keeps its default", crlfLines({labelled("Map #", "")}), WadEntry{}},
      {"an empty file gives the defaults", "", WadEntry{}},
  };
  for (const Case& c : cases) {
    // The trace names the case in a failure message; EXPECT_EQ then lets the remaining cases run.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(describe(tidyEntryOf(c.file)), describe(c.expected));
  }
}

TEST(TidyEntry, DescriptionRunsToTheEndOfItsParagraph) {
  // This label line carries text of its own, so that text is slot 1 and the first line below it
  // goes to slot 2.
  const std::string key = labelled("Description", "The ruins were famous.  It");
  // The case with an empty value follows the other path: the label line leaves slot 1 waiting, the
  // empty line and the line with only a tab are skipped, "This wad adds a mode." fills slot 1, and
  // the next empty line ends the paragraph before "Not this." can be taken.
  const Case cases[] = {
      {"tab-indented lines are taken whole, blanks trimmed",
       crlfLines({"Description\t\t: The ruins were famous.  It",
                  "\t\t\t  was believed that an ancient water shrine lay  ", ""}),
       describedAs(
           {"The ruins were famous.  It", "was believed that an ancient water shrine lay"})},
      {"a blank-only line ends it",
       crlfLines({key, continued("second"), std::string(30, ' '), continued("not read")}),
       describedAs({"The ruins were famous.  It", "second"})},
      {"a label line of a field ends it and is read",
       crlfLines({key, continued("second"), labelled("Title", "Ruins")}),
       [] {
         WadEntry entry = describedAs({"The ruins were famous.  It", "second"});
         entry.title = "Ruins";
         return entry;
       }()},
      {"another label of the template ends it", crlfLines({key, labelled("Author", "me")}),
       describedAs({"The ruins were famous.  It"})},
      {"so does a label that blanks pad out to its colon",
       crlfLines({key, "Player load    : 2 - 4", "Thanks: x"}),
       describedAs({"The ruins were famous.  It"})},
      {"an unpadded label-like line at the margin is text",
       crlfLines({key, "Note: it floods.", continued("the end")}),
       describedAs({"The ruins were famous.  It", "Note: it floods.", "the end"})},
      {"so is an indented one", crlfLines({key, continued("Music: Fortress 2, and")}),
       describedAs({"The ruins were famous.  It", "Music: Fortress 2, and"})},
      {"a ruler of = - or box drawing ends it",
       crlfLines({key, continued("second"), "====================", continued("third")}),
       describedAs({"The ruins were famous.  It", "second"})},
      {"a ruler of code page 437 box drawing ends it",
       crlfLines({key, "\xCD\xCD\xCD\xCD\xC4\xFA.\xFE**\xFE.\xFA\xC4\xCD\xCD\xCD"}),
       describedAs({"The ruins were famous.  It"})},
      {"dots that open a line are text", crlfLines({key, continued("...right?")}),
       describedAs({"The ruins were famous.  It", "...right?"})},
      {"a line that repeats the colon above gives the text after it",
       crlfLines({key, std::string(24, ' ') + ": and it was good."}),
       describedAs({"The ruins were famous.  It", "and it was good."})},
      {"an empty value: the text after the blank lines",
       crlfLines({"Description: ", "", "\t", "This wad adds a mode.", "", "Not this."}),
       describedAs({"This wad adds a mode."})},
      {"an empty value followed by a label stays empty",
       crlfLines({labelled("Description", ""), "", labelled("Author", "me")}), WadEntry{}},
      {"it may run into the end of the file", crlfLines({key, continued("last")}),
       describedAs({"The ruins were famous.  It", "last"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(describe(tidyEntryOf(c.file)), describe(c.expected));
  }
}

TEST(TidyEntry, DescriptionHoldsTwentyLines) {
  std::vector<std::string> lines = {labelled("Description", "line 1")};
  for (int i = 2; i <= 25; ++i) {
    lines.push_back(continued("line " + std::to_string(i)));
  }
  lines.push_back(labelled("Title", "after the block"));
  const WadEntry entry = tidyEntryOf(crlfLines(lines));
  EXPECT_EQ(entry.description.back(), "line 20");
  // The lines after the 20th are neither description nor labels, and the title is still found.
  EXPECT_EQ(entry.title, "after the block");
}

TEST(TidyEntry, FlagsComeOutInTheirOrder) {
  // The fields stand in a mixed order on purpose: music comes first in the file, yet "NM " must
  // come last in its string. "Designed for" counts as a yes, "Player starts only" as a no, and
  // "new SFX" as new content.
  const WadEntry entry = tidyEntryOf(crlfLines({
      labelled("Music", "Yes (by me)"),
      labelled("Deathmatch 2-4 Player", "Designed for"),
      labelled("Sounds", "new SFX"),
      labelled("Single Player", "Yes"),
      labelled("Graphics", "No"),
      labelled("Cooperative 2-4 Player", "Player starts only"),
  }));
  EXPECT_EQ(entry.playModes, "S D ");
  EXPECT_EQ(entry.newContent, "NS NM ");
}

TEST(TidyEntry, AFileThatCannotBeOpenedFails) {
  MemoryFileSystem files;
  FileTable table(files);
  WadEntry entry;
  // The entry is reset before the file is opened, so the failure comes from the open itself and
  // leaves default values behind.
  EXPECT_EQ(
      testing::numberOf(testing::failureOf([&] { extractTidyEntry(table, "GONE.TXT", entry); })),
      testing::numberOf(ErrorNumber::FileNotFound));
}

TEST(TidyEntry, StopsReadingOnceEveryFieldIsSettled) {
  MemoryFileSystem files;
  // All ten fields are answered here. The empty line at the end matters as much: without it the
  // long line of x that follows would be read as the next line of the description.
  const std::string template_ =
      crlfLines({labelled("Title", "t"), labelled("Filename", "f"), labelled("Map #", "MAP01"),
                 labelled("Single Player", "Yes"), labelled("Cooperative", "No"),
                 labelled("Deathmatch", "No"), labelled("Sounds", "No"), labelled("Graphics", "No"),
                 labelled("Music", "No"), labelled("Description", "d"), ""});
  files.add("WAD.TXT", template_ + std::string(1 << 20, 'x') + "\r\n");
  FileTable table(files);
  WadEntry entry;
  extractTidyEntry(table, "WAD.TXT", entry);
  // The bound is the length of the long line alone, 1,048,576 bytes. It leaves room for the reader
  // to fetch a block ahead of the lines it hands out, and fails only if about the whole file was
  // read.
  EXPECT_LT(files.bytesRead("WAD.TXT"), std::size_t{1} << 20);
}

}  // namespace
}  // namespace wadroll

/*
 * Pins the CSV output byte for byte. The field tests call appendCsvField alone, on cells that need
 * quotes and on cells that need a mark or an escape, while the row tests run a whole
 * CsvRecordWriter into a memory sink through csvOf. Two of the row tests compare only the end of
 * the output, where the columns after the template's fields stand.
 */
#include "modern/writers/csv_records.h"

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

// Spelled out rather than built from fieldNames(), so a key renamed, moved or dropped there fails
// here. It has 50 columns: the 34 fields, then 16 more.
constexpr std::string_view kHeader =
    "title,files,engine,purpose,release_date,author,email,homepage,otherfiles,authorinfo,"
    "description,credits,game,map,singleplayer,cooperative,deathmatch,otherstyles,difficulty,"
    "newlevels,sounds,music,graphics,dehacked,demos,required,base,buildtime,editors,bugs,"
    "maynotrunwith,testedwith,permissions,wheretoget,released,iwad,filename,size,path,charset,"
    "maps_claimed,levels,archive,archive_size,archive_member,archive_wads,archive_pk3s,"
    "archive_patches,wad,wad_maps\r\n";

std::string csvOf(const std::vector<AddOn>& addOns) {
  MemoryByteSink sink;
  CsvRecordWriter writer(sink);
  // The header comes from here and not from the first record, so an empty list still gives a
  // header line.
  writer.begin();
  for (const AddOn& addOn : addOns) {
    writer.write(addOn);
  }
  writer.end();
  return sink.bytes();
}

TEST(CsvRecords, FieldsQuotedOnlyWhenTheyMustBe) {
  // A lone quote becomes four: the outer pair and the doubled one between. In the last case the
  // comma forces the quotes, while the byte FF, no character in UTF-8, turns into U+FFFD (EF BF
  // BD).
  const struct {
    std::string text;
    const char* field;
  } cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"  blanks kept  ", "  blanks kept  "},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\rhere", "\"cr\rhere\""},
      {"crlf\r\n", "\"crlf\r\n\""},
      {"it's; fine\ttoo", "it's; fine\ttoo"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"bad\xFF,", "\"bad\xEF\xBF\xBD,\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::visible(c.text));
    std::string out;
    appendCsvField(out, c.text);
    EXPECT_EQ(testing::visible(out), testing::visible(c.field));
  }
}

// A spreadsheet runs a cell that begins with = + - @ (or a tab or CR before them, once trimmed)
// as a formula: such a cell begins with ' and is text. A control a spreadsheet or a terminal
// would obey, and that RFC 4180 does not allow, is shown as the text output shows it; a tab and
// the line ends stay, and so do the bidirectional controls.
TEST(CsvRecords, NothingASpreadsheetOrATerminalWouldRun) {
  // The mark goes inside the opening quote, so a quoted formula still begins with ' once it is
  // read back. Only the first character counts, so the blank before "=1+1" leaves that cell
  // unmarked. The NUL case needs its explicit length of 4, as a string built from the literal
  // alone would stop at the NUL. Some literals are split because a hex escape takes in every hex
  // digit after it.
  const struct {
    std::string text;
    const char* field;
  } cases[] = {
      {"=1+1", "'=1+1"},
      {"=HYPERLINK(\"http://x/\";\"Download map\")",
       "\"'=HYPERLINK(\"\"http://x/\"\";\"\"Download map\"\")\""},
      {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
      {"+1", "'+1"},
      {"-1", "'-1"},
      {"- none", "'- none"},
      {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
      {"\t=1+1", "'\t=1+1"},
      {"\r=1+1", "\"'\r=1+1\""},
      {"=a,b", "\"'=a,b\""},
      {"1+1=2", "1+1=2"},
      {"e-mail @ home", "e-mail @ home"},
      {" =1+1", " =1+1"},
      {"'quoted'", "'quoted'"},
      {"\x1B[31mred\x07\x08\x0B\x0C\x1C\x1D\x1E\x7F",
       "\\u{1B}[31mred\\u{7}\\u{8}\\u{B}\\u{C}\\u{1C}\\u{1D}\\u{1E}\\u{7F}"},
      {std::string("nul\0", 4), "nul\\u{0}"},
      {"\x1B=1+1", "\\u{1B}=1+1"},  // shown first, so no longer a formula
      {"c1\xC2\x9B" "2J", "c1\\u{9B}2J"},
      {"tab\tkept", "tab\tkept"},
      {"\xE2\x80\xAE" "evil", "\xE2\x80\xAE" "evil"},
      {"bad\xFF\x1B", "bad\xEF\xBF\xBD\\u{1B}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::visible(c.text));
    std::string out;
    appendCsvField(out, c.text);
    EXPECT_EQ(testing::visible(out), testing::visible(c.field));
  }
}

TEST(CsvRecords, HeaderAndRows) {
  EXPECT_EQ(csvOf({}), kHeader);
  const std::string csv = csvOf({makeAddOn("maps/keep.txt",
                                           {{Title, "Castle Keep"},
                                            {Description, "A \"small\" castle,\nwith a crypt."},
                                            {WhereToGet, "ftp://x"}},
                                           1234, TextEncoding::CodePage437),
                                 makeAddOn("b, c.txt", {}, 0)});
  // The second record fills none of the 34 fields, nor released or iwad, so 36 commas stand before
  // its file name. Its size is written as 0, but archive_size stays empty, since there is no
  // archive path.
  EXPECT_EQ(testing::visible(csv),
            testing::visible(std::string(kHeader) +
                             "Castle Keep,,,,,,,,,,\"A \"\"small\"\" castle,\nwith a crypt.\","
                             ",,,,,,,,,,,,,,,,,,,,,,ftp://x,,,keep.txt,1234,maps/keep.txt,"
                             "ibm437,,,,,,,,,,\r\n"
                             ",,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,\"b, c.txt\",0,\"b, c.txt\","
                             "utf-8,,,,,,,,,,\r\n"));
}

TEST(CsvRecords, WhatTheTextClaimsOneColumnEach) {
  // The release_date column keeps the field's own words, while released holds the date read from
  // them, 2016-10-16.
  AddOn addOn = makeAddOn("keep.txt", {{ReleaseDate, "16th October 2016 (v3 later)"}}, 30);
  addOn.iwad = "doom2";
  addOn.mapsClaimed = {"MAP01", "MAP02"};
  addOn.levels = {{"MAP01", "Entry", "Ann"}, {"MAP02", "Exit", ""}};
  const std::string csv = csvOf({addOn});
  EXPECT_TRUE(
      csv.ends_with(",16th October 2016 (v3 later),,,,,,,,,,,,,,,,,,,,,,,,,,,,,,2016-10-16,"
                    "doom2,keep.txt,30,keep.txt,utf-8,MAP01 MAP02,"
                    "\"MAP01: Entry, by Ann\nMAP02: Exit\",,,,,,,,\r\n"))
      << testing::visible(csv);
}

TEST(CsvRecords, WhatAnArchiveShowsOneNameALineAndMapsOneWordEach) {
  AddOn addOn = makeAddOn("keep.zip", {{Title, "Castle Keep"}}, 30);
  // The archive is the add-on's own file here, so the size column holds 5000 and not the 30 passed
  // to makeAddOn.
  addOn.archive = {"keep.zip", 5000, "docs/keep.txt", {"keep.wad", "b,c.wad"}, {}, {"fix.deh"}};
  addOn.wadMaps = {"MAP01", "MAP02"};
  const std::string csv = csvOf({addOn});
  EXPECT_TRUE(
      csv.ends_with(",keep.zip,5000,keep.zip,utf-8,,,keep.zip,5000,docs/keep.txt,"
                    "\"keep.wad\nb,c.wad\",,fix.deh,,MAP01 MAP02\r\n"))
      << testing::visible(csv);
  // With no archive, the WAD beside the description is the own file: filename is the last part of
  // its path and size its 777 bytes, while the path column stays keep.txt.
  AddOn loose = makeAddOn("keep.txt", {{Title, "Castle Keep"}}, 30);
  loose.wad = "maps/keep, 2.wad";
  loose.wadSize = 777;
  loose.wadMaps = {"E1M1"};
  EXPECT_TRUE(csvOf({loose}).ends_with(
      ",\"keep, 2.wad\",777,keep.txt,utf-8,,,,,,,,,\"maps/keep, 2.wad\",E1M1\r\n"))
      << testing::visible(csvOf({loose}));
}

}  // namespace
}  // namespace wadroll

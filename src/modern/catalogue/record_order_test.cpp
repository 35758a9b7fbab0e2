/*
 * Checks the order `sortPacked` gives for each kind of key, and that `unpack` returns what `pack`
 * was given. The sorting tests tell records apart by their paths, read back after the sort, so
 * they pass through packing as well.
 */
#include "modern/catalogue/record_order.h"

#include <gtest/gtest.h>

namespace wadroll {
namespace {

// Whatever is not passed in keeps the value a new AddOn has.
AddOn addOn(std::string path, std::string title, std::string author, std::string date) {
  AddOn record;
  record.path = std::move(path);
  record.field(loose::Field::Title) = std::move(title);
  record.field(loose::Field::Author) = std::move(author);
  record.field(loose::Field::ReleaseDate) = std::move(date);
  return record;
}

// The four records hold a tie in title, a tie in author but for letter case, and one blank for
// each of title, author and date.
std::vector<std::string> pathsSortedBy(SortKey key) {
  std::vector<PackedAddOn> records;
  for (const AddOn& record :
       {addOn("b/map10.txt", "Map 10", "zed", "1996"), addOn("b/map2.txt", "map 2", "", "12/25/95"),
        addOn("a.txt", "", "Ann", ""), addOn("c.txt", "Map 10", "ann", "June 1995")}) {
    records.push_back(pack(record));
  }
  sortPacked(records, key);
  std::vector<std::string> paths;
  for (const PackedAddOn& packed : records) {
    paths.push_back(unpack(packed).path);
  }
  return paths;
}

TEST(RecordOrder, SortsAsAPersonReadsAndKeepsTiesAndBlanksLast) {
  using Paths = std::vector<std::string>;
  EXPECT_EQ(pathsSortedBy(SortKey::Found), (Paths{"b/map10.txt", "b/map2.txt", "a.txt", "c.txt"}));
  EXPECT_EQ(pathsSortedBy(SortKey::Path), (Paths{"a.txt", "b/map2.txt", "b/map10.txt", "c.txt"}));
  // 2 comes before 10 by value, though "1" sorts before "2" as text. The two "Map 10" records stay
  // as found, and a.txt has no title.
  EXPECT_EQ(pathsSortedBy(SortKey::Title), (Paths{"b/map2.txt", "b/map10.txt", "c.txt", "a.txt"}));
  // "Ann" and "ann" tie, so a.txt stays ahead of c.txt, which was found later.
  EXPECT_EQ(pathsSortedBy(SortKey::Author), (Paths{"a.txt", "c.txt", "b/map10.txt", "b/map2.txt"}));
  // June 1995, December 1995, 1996, then the record without a date.
  EXPECT_EQ(pathsSortedBy(SortKey::Date), (Paths{"c.txt", "b/map2.txt", "b/map10.txt", "a.txt"}));
}

// The page sorts the same dates the same way (modern/writers/html_records_test).
TEST(RecordOrder, ByTheFirstReleaseDateAsTheTextGivesIt) {
  std::vector<PackedAddOn> records;
  // Each text serves as both path and date, so the sorted paths show the dates themselves.
  for (const char* date : {"12/05/2012", "TBA", "2011-03", "May 2010 (updated 12/22/13)", "2011",
                           "16th October 2016 (30th October for v3)"}) {
    records.push_back(pack(addOn(date, "", "", date)));
  }
  sortPacked(records, SortKey::Date);
  std::vector<std::string> dates;
  for (const PackedAddOn& packed : records) {
    dates.push_back(unpack(packed).path);
  }
  // "May 2010" goes by its first date, not the 2013 update, and so comes before 2011; the bare
  // year precedes its own March; "TBA" gives no date and ends the list.
  EXPECT_EQ(dates, (std::vector<std::string>{"May 2010 (updated 12/22/13)", "2011", "2011-03",
                                             "12/05/2012",
                                             "16th October 2016 (30th October for v3)", "TBA"}));
}

TEST(RecordOrder, APackedRecordComesBackWhole) {
  AddOn record = addOn("dir/caf\xC3\xA9.txt", "T", "A", "D");
  record.size = 12345;
  record.charset = TextEncoding::CodePage437;
  record.labelsFound = 7;
  // A line break is kept like any other character, since only a zero byte ends a field.
  record.field(loose::Field::WhereToGet) = "line one\nline two";
  const AddOn back = unpack(pack(record));
  EXPECT_EQ(back.path, record.path);
  EXPECT_EQ(back.size, record.size);
  EXPECT_EQ(back.charset, record.charset);
  EXPECT_EQ(back.labelsFound, record.labelsFound);
  EXPECT_EQ(back.fields, record.fields);
  // Values never set must come back empty, not filled from a neighbouring field.
  EXPECT_TRUE(back.archive.path.empty());
  EXPECT_TRUE(back.wad.empty());
  EXPECT_TRUE(back.wadMaps.empty());
}

TEST(RecordOrder, APackedRecordKeepsWhatItsArchiveAndItsWadsShow) {
  AddOn record = addOn("keep.zip", "T", "A", "D");
  // The empty list stands between two filled ones, so a wrong count would put "fix.deh" among the
  // PK3s.
  record.archive = {"keep.zip", 987654321,  "docs/keep.txt", {"keep.wad", "maps/b.wad"},
                    {},         {"fix.deh"}};
  record.wad = "keep.wad";
  record.wadSize = 4321;
  record.wadMaps = {"E1M1", "MAP01"};
  record.iwad = "doom2";
  // MAP01 is in both map lists, which must come back separately.
  record.mapsClaimed = {"MAP01", "MAP02", "TITLEMAP"};
  // The blank map and author of the second level still take up their fields, or "Exit" would be
  // read as its map.
  record.levels = {{"MAP01", "Entry", "Ann"}, {"", "Exit", ""}};
  const AddOn back = unpack(pack(record));
  EXPECT_EQ(back.wad, "keep.wad");
  EXPECT_EQ(back.wadSize, 4321U);
  EXPECT_EQ(back.wadMaps, record.wadMaps);
  EXPECT_EQ(back.iwad, "doom2");
  EXPECT_EQ(back.mapsClaimed, record.mapsClaimed);
  EXPECT_EQ(back.levels, record.levels);
  EXPECT_EQ(back.archive.path, "keep.zip");
  EXPECT_EQ(back.archive.size, 987654321U);
  EXPECT_EQ(back.archive.member, "docs/keep.txt");
  EXPECT_EQ(back.archive.wads, record.archive.wads);
  EXPECT_TRUE(back.archive.pk3s.empty());
  EXPECT_EQ(back.archive.patches, record.archive.patches);
  EXPECT_EQ(back.fields, record.fields);
}

}  // namespace
}  // namespace wadroll

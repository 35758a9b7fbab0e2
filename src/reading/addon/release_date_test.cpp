#include "reading/addon/release_date.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace wadroll {
namespace {

constexpr auto kExact = DateCertainty::Exact;
constexpr auto kGuessed = DateCertainty::DayMonthGuessed;

// The date as ISO 8601 and how sure the reading is; "" for none.
struct Reading {
  std::string iso;
  DateCertainty certainty = kExact;
  friend bool operator==(const Reading&, const Reading&) = default;
};

Reading readingOf(std::string_view text) {
  const std::optional<PartialDate> date = readReleaseDate(text);
  return date ? Reading{isoDate(*date), date->certainty} : Reading{};
}

void PrintTo(const Reading& reading, std::ostream* out) {
  *out << '"' << reading.iso << '"' << (reading.certainty == kGuessed ? " guessed" : "");
}

void expectReadings(std::initializer_list<std::pair<const char*, Reading>> cases) {
  for (const auto& [text, reading] : cases) {
    EXPECT_EQ(readingOf(text), reading) << text;
  }
}

TEST(ReleaseDate, NumericDates) {
  expectReadings({
      {"2003-05-01", {"2003-05-01"}},
      {"2024-05-24", {"2024-05-24"}},
      {"2003/5/1", {"2003-05-01"}},
      {"2010.08.19", {"2010-08-19"}},
      {"2017 - 06 -07", {"2017-06-07"}},
      {"2011-03", {"2011-03"}},
      {"04/2001", {"2001-04"}},
      {"1996", {"1996"}},
      {"1994", {"1994"}},
      {"06/1995", {"1995-06"}},
      {"1995-1996", {"1995"}},
      {"2004\xE2\x80\x93"
       "2005",
       {"2004"}},  // an en dash
      {"Winter 1996", {"1996"}},
      // A number above 12 tells the day from the month.
      {"12/22/13", {"2013-12-22"}},
      {"08/23/2015", {"2015-08-23"}},
      {"25/12/1996", {"1996-12-25"}},
      {"19/11/17", {"2017-11-19"}},
      {"22.12.2013", {"2013-12-22"}},
      {"25.12.1996", {"1996-12-25"}},
      {"9.21.2008", {"2008-09-21"}},
      {"10-31-16 (2.0.3)", {"2016-10-31"}},
      {"5:55 AM 9/26/99", {"1999-09-26"}},
      // Both 12 or less: month first with slashes and dashes, day first with dots...
      {"12/05/2012", {"2012-12-05", kGuessed}},
      {"05/06/1997", {"1997-05-06", kGuessed}},
      {"03-08-05", {"2005-03-08", kGuessed}},
      {"03.04.2009", {"2009-04-03", kGuessed}},
      {"07/07/2007", {"2007-07-07"}},  // the order does not matter
      // ...unless the text shows its order.
      {"11/7/13 (finalized 12/22/13)", {"2013-11-07"}},
      {"4/5/15 (updated 20/5/15)", {"2015-05-04"}},
      {"04/05/2015 (D/M/Y)", {"2015-05-04"}},
      {"05-06-2004 (mm-dd-yyyy)", {"2004-05-06"}},
      // Two-digit years: 93 to 99 the 1990s, the rest this century.
      {"12/25/96", {"1996-12-25"}},
      {"1/2/93", {"1993-01-02", kGuessed}},
      {"12/31/00", {"2000-12-31"}},
      {"1/15/92", {"2092-01-15"}},
      // Days the month has.
      {"29/02/2004", {"2004-02-29"}},
      {"29/02/2005", {}},
      {"31.04.2010", {}},
  });
}

TEST(ReleaseDate, MonthsByName) {
  expectReadings({
      {"May 1st, 2003", {"2003-05-01"}},
      {"1 May 2003", {"2003-05-01"}},
      {"Sept. 9, 1994", {"1994-09-09"}},
      {"June 1995", {"1995-06"}},
      {"December 2019", {"2019-12"}},
      {"Released on 3 March 04", {"2004-03-03"}},
      {"May 8, 2016 (version 1)", {"2016-05-08"}},
      {"May\xC2\xA0"
       "8,\xC2\xA0"
       "2016",
       {"2016-05-08"}},  // no-break spaces
      {"27 May 2017", {"2017-05-27"}},
      {"14th Aug 2008", {"2008-08-14"}},
      {"16th of October 2016", {"2016-10-16"}},
      {"January, the 26nd 2013", {"2013-01-26"}},
      {"November, 8th 2010", {"2010-11-08"}},
      {"12.November.2004", {"2004-11-12"}},
      {"30 November. 2012", {"2012-11-30"}},
      {"August 11 - 2015", {"2015-08-11"}},
      {"Friday, July 6, 2007", {"2007-07-06"}},
      {"around March 16 2014", {"2014-03-16"}},
      {"2019, June 08", {"2019-06-08"}},
      {"v1.0: May 1, 2019", {"2019-05-01"}},
      // Other languages, their accents and capitals, and years typed with letter o's.
      {"05 Mars 2oo4", {"2004-03-05"}},
      {"31 March 2OO6", {"2006-03-31"}},
      {"1er ao\xC3\xBBt 2005", {"2005-08-01"}},
      {"F\xC3\x89VRIER 2001", {"2001-02"}},
      {"14. M\xC3\xA4rz 2003", {"2003-03-14"}},
      {"5 de marzo de 2004", {"2004-03-05"}},
      {"12 giugno 2008", {"2008-06-12"}},
      {"17. desember 2006", {"2006-12-17"}},
      {"3 mei 2011", {"2011-05-03"}},
      {"February 30, 2005", {}},
  });
}

TEST(ReleaseDate, TheFirstReleaseIsTheEarliestDateWritten) {
  expectReadings({
      {"16th October 2016 (30th October for v3)", {"2016-10-16"}},
      {"June 7, 2005, Rereleased July 10, 2009", {"2005-06-07"}},
      {"May 2010 (updated 12/22/13)", {"2010-05"}},
      {"September 9, 2004; modified September 13, 2004", {"2004-09-09"}},
      {"Original Release: 08/09/2019", {"2019-08-09", kGuessed}},
      // A fix's date first, the original release's after it.
      {"06.10.2006 06.06.2005 (original release)", {"2005-06-06"}},
      {"v1.1: March 3, 2004 (v1.0: 2003)", {"2003"}},
      // The parts of one date are not read again as dates of their own.
      {"December 8. 2015", {"2015-12-08"}},
      {"2004, March 5 (beta 2004)", {"2004-03-05"}},
  });
}

TEST(ReleaseDate, TextWithoutADate) {
  expectReadings({
      {"", {}},           {"TBA", {}},           {"now", {}},
      {"soon", {}},       {"N/A", {}},           {"N/a", {}},
      {"?", {}},          {"???", {}},           {"unknown", {}},
      {"--/--/----", {}}, {"13/13/13", {}},      {"13/13/2000", {}},  // no year 2000 either
      {"v1.2", {}},       {"Doom 2, MAP01", {}}, {"the 1990s", {}},
      {"1992", {}},  // before Doom
      {"2100", {}},       {"May", {}},           {"30th October", {}},
  });
}

TEST(ReleaseDate, KeysSortAsTheDates) {
  // A year before its months, a month before its days, an earlier year before all of them.
  const std::vector<std::string> texts = {
      "2012", "May 2010 (updated 12/22/13)", "12/05/2012", "2011-03", "2012-01", "2011"};
  std::vector<std::pair<long, std::string>> keyed;
  for (const std::string& text : texts) {
    const auto date = readReleaseDate(text);
    ASSERT_TRUE(date.has_value()) << text;
    keyed.emplace_back(dateSortKey(*date), isoDate(*date));
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::string> sorted;
  for (const auto& [key, iso] : keyed) {
    sorted.push_back(iso);
  }
  EXPECT_EQ(sorted, (std::vector<std::string>{"2010-05", "2011", "2011-03", "2012", "2012-01",
                                              "2012-12-05"}));
  EXPECT_EQ(dateSortKey({2004, 3, 0}), 20040300);
}

}  // namespace
}  // namespace wadroll

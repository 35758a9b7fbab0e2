// The release date of an add-on as its description file writes it, read once for every use: the
// first release's date, as precise as the text allows, in a form that sorts and prints as ISO 8601.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wadroll {

enum class DateCertainty {
  Exact,  // as written: a month by name, a year first, a day above 12, the same day and month,
          // or an order the text itself shows ("(M/D/Y)", another date of the same text)
  DayMonthGuessed,  // "05/06/2004": both could be the month, so the order is the usual one
};

// A year, a year and month, or a whole date: 0 for a month or a day the text does not give.
struct PartialDate {
  int year = 0;
  int month = 0;
  int day = 0;
  DateCertainty certainty = DateCertainty::Exact;

  friend bool operator==(const PartialDate&, const PartialDate&) = default;
};

// The first release's date a release date field gives, the earliest it writes: "16th October
// 2016 (30th October for v3)" is 2016-10-16, "May 2010 (updated 12/22/13)" 2010-05,
// "06.10.2006 06.06.2005 (original release)" 2005-06-06. Numeric dates, month names in
// English and the common European languages, ordinals, two-digit years and years typed with
// letter o's ("2oo4") are read; none for text without a date ("TBA", "soon", "N/A", "?").
std::optional<PartialDate> readReleaseDate(std::string_view text);

// ISO 8601 as precise as the date: "1996", "2004-03", "2016-10-16".
std::string isoDate(const PartialDate& date);

// yyyymmdd with 00 for what the date does not give, so that keys sort as the dates do: a year
// before its months, a month before its days.
long dateSortKey(const PartialDate& date);

}  // namespace wadroll

/*
 * Keeps catalogue records as single strings, puts them in order by a chosen value and turns them
 * back into full records. pack() and unpack() share one layout: fields in a fixed order, each
 * ended by a zero byte, with counts stored ahead of the lists of names. sortValue() relies on the
 * same layout to reach one field without building the record, so the three have to change
 * together. sortPacked() compares those fields as text, except for dates, which dateKey() first
 * turns into numbers.
 */
#include "catalogue/record_order.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "sources/natural_order.h"
#include "textio/ascii.h"

namespace wadroll {
namespace {

constexpr char kEnd = '\0';

void appendField(std::string& bytes, std::string_view text) {
  bytes.append(text);
  bytes.push_back(kEnd);
}

// The next field of packed bytes from `at`, which then points past it.
std::string_view nextField(std::string_view bytes, std::size_t& at) {
  // An empty field is just its end mark and comes back as an empty view, so the fields after it
  // still line up. The view points into `bytes`.
  const std::size_t end = bytes.find(kEnd, at);
  const std::string_view field = bytes.substr(at, end - at);
  at = end + 1;
  return field;
}

// The value a record sorts by, without unpacking the rest of it.
std::string_view sortValue(const PackedAddOn& packed, SortKey key) {
  std::size_t at = 0;
  nextField(packed.bytes, at);  // size and character set
  const std::string_view path = nextField(packed.bytes, at);
  if (key == SortKey::Path) {
    return path;
  }
  const loose::Field wanted = key == SortKey::Title    ? loose::Field::Title
                              : key == SortKey::Author ? loose::Field::Author
                                                       : loose::Field::ReleaseDate;
  // pack() writes the fields in the order of their index, so as many are skipped as the index of
  // the wanted one says.
  for (std::size_t i = 0; i < loose::indexOf(wanted); ++i) {
    nextField(packed.bytes, at);
  }
  return nextField(packed.bytes, at);
}

struct Word {
  std::string_view text;
  bool isNumber = false;
};

// The words and numbers of a date, in order; other marks part them.
std::vector<Word> wordsOf(std::string_view text) {
  // The words are views into `text`, which must outlive them. "May 1st, 2003" gives May, 1, st and
  // 2003: a change from digit to letter parts them too.
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    std::size_t end = i;
    if (isAsciiDigit(c)) {
      while (end < text.size() && isAsciiDigit(text[end])) {
        ++end;
      }
      words.push_back({text.substr(i, end - i), true});
    } else if (isAsciiLetter(c)) {
      while (end < text.size() && isAsciiLetter(text[end])) {
        ++end;
      }
      words.push_back({text.substr(i, end - i), false});
    } else {
      end = i + 1;
    }
    i = end;
  }
  return words;
}

// 1 to 12 for an English month name or its first three letters; 0 for another word.
int monthNamed(std::string_view word) {
  constexpr std::array<std::string_view, 12> kMonths = {
      "january", "february", "march",     "april",   "may",      "june",
      "july",    "august",   "september", "october", "november", "december"};
  // A shorter word could fit several months: "ma" begins both march and may.
  if (word.size() < 3) {
    return 0;
  }
  std::string folded(word);
  for (char& c : folded) {
    c = asciiLower(c);
  }
  for (std::size_t m = 0; m < kMonths.size(); ++m) {
    if (kMonths[m].starts_with(folded) || (folded.size() > 3 && folded.starts_with(kMonths[m]))) {
      return static_cast<int>(m) + 1;
    }
    if (folded.size() == 4 && folded == "sept" && m == 8) {
      return 9;
    }
  }
  return 0;
}

long numberOf(std::string_view digits) {
  long value = 0;
  // At most nine digits are read, so that the value fits even a long of 32 bits.
  for (const char c : digits.substr(0, 9)) {
    value = value * 10 + (c - '0');
  }
  return value;
}

// A year of four digits as written, or of two read as the add-ons' own years: 93 to 99 the
// 1990s, the rest this century.
std::optional<long> yearOf(const Word& word) {
  if (!word.isNumber) {
    return std::nullopt;
  }
  const long value = numberOf(word.text);
  // Four digits outside this range are no year, so a number such as 1024 does not pass for one.
  if (word.text.size() == 4 && value >= 1990 && value <= 2199) {
    return value;
  }
  if (word.text.size() == 2) {
    return value >= 93 ? 1900 + value : 2000 + value;
  }
  return std::nullopt;
}

bool isDay(long value) {
  return value >= 1 && value <= 31;
}

}  // namespace

PackedAddOn pack(const AddOn& addOn) {
  PackedAddOn packed;
  std::size_t size = addOn.path.size() + 24;
  for (const std::string& field : addOn.fields) {
    size += field.size() + 1;
  }
  packed.bytes.reserve(size);
  appendField(packed.bytes, std::to_string(addOn.size) + ' ' +
                                std::to_string(static_cast<int>(addOn.charset)) + ' ' +
                                std::to_string(addOn.labelsFound));
  appendField(packed.bytes, addOn.path);
  for (const std::string& field : addOn.fields) {
    appendField(packed.bytes, field);
  }
  const ArchiveFacts& archive = addOn.archive;
  appendField(packed.bytes, archive.path);
  // The counts go ahead of the names, since nothing between the three lists tells where one ends
  // and the next begins.
  appendField(packed.bytes, std::to_string(archive.size) + ' ' +
                                std::to_string(archive.wads.size()) + ' ' +
                                std::to_string(archive.pk3s.size()) + ' ' +
                                std::to_string(archive.patches.size()));
  appendField(packed.bytes, archive.member);
  for (const auto* names : {&archive.wads, &archive.pk3s, &archive.patches}) {
    for (const std::string& name : *names) {
      appendField(packed.bytes, name);
    }
  }
  appendField(packed.bytes, addOn.wad);
  appendField(packed.bytes, std::to_string(addOn.wadMaps.size()));
  for (const std::string& map : addOn.wadMaps) {
    appendField(packed.bytes, map);
  }
  return packed;
}

// Takes the fields in the exact order pack() wrote them, each nextField() moving `at` on by one
// field.
AddOn unpack(const PackedAddOn& packed) {
  AddOn addOn;
  std::size_t at = 0;
  const std::string head(nextField(packed.bytes, at));
  unsigned long long size = 0;
  int charset = 0;
  std::size_t labels = 0;
  std::sscanf(head.c_str(), "%llu %d %zu", &size, &charset, &labels);
  addOn.size = size;
  addOn.charset = static_cast<TextEncoding>(charset);
  addOn.labelsFound = labels;
  addOn.path = nextField(packed.bytes, at);
  for (std::string& field : addOn.fields) {
    field = nextField(packed.bytes, at);
  }
  ArchiveFacts& archive = addOn.archive;
  archive.path = nextField(packed.bytes, at);
  const std::string counts(nextField(packed.bytes, at));
  unsigned long long archiveSize = 0;
  std::size_t wads = 0;
  std::size_t pk3s = 0;
  std::size_t patches = 0;
  std::sscanf(counts.c_str(), "%llu %zu %zu %zu", &archiveSize, &wads, &pk3s, &patches);
  archive.size = archiveSize;
  archive.member = nextField(packed.bytes, at);
  for (auto [names, count] : {std::pair{&archive.wads, wads}, std::pair{&archive.pk3s, pk3s},
                              std::pair{&archive.patches, patches}}) {
    for (std::size_t n = 0; n < count; ++n) {
      names->emplace_back(nextField(packed.bytes, at));
    }
  }
  addOn.wad = nextField(packed.bytes, at);
  const std::string maps(nextField(packed.bytes, at));
  for (std::size_t n = std::strtoull(maps.c_str(), nullptr, 10); n > 0; --n) {
    addOn.wadMaps.emplace_back(nextField(packed.bytes, at));
  }
  return addOn;
}

// Looks for a month by name first; failing that, how many numbers there are and where a four-digit
// one stands decide what each means. A part left at 0 was not found.
std::optional<long> dateKey(std::string_view text) {
  const std::vector<Word> words = wordsOf(text);
  long year = 0;
  long month = 0;
  long day = 0;
  // A month by name, anywhere: the numbers around it are the day and the year.
  for (const Word& word : words) {
    if (!word.isNumber && month == 0) {
      month = monthNamed(word.text);
    }
  }
  std::vector<Word> numbers;
  for (const Word& word : words) {
    if (word.isNumber) {
      numbers.push_back(word);
    }
  }
  if (month != 0) {
    for (const Word& number : numbers) {
      // Four digits are tried as a year first; then the first number that can be a day is the day,
      // and another may be a two-digit year. "3 March 04" gives day 3 and year 2004, while in "May
      // 95" the 95 cannot be a day and becomes 1995.
      if (number.text.size() == 4 && yearOf(number)) {
        year = *yearOf(number);
      } else if (day == 0 && number.text.size() <= 2 && isDay(numberOf(number.text))) {
        day = numberOf(number.text);
      } else if (yearOf(number)) {
        year = *yearOf(number);
      }
    }
  } else if (numbers.size() >= 3 && numbers[0].text.size() == 4) {
    // A year out of range becomes 0 here, which the check at the end turns into no date.
    year = yearOf(numbers[0]).value_or(0);
    month = numberOf(numbers[1].text);
    day = numberOf(numbers[2].text);
  } else if (numbers.size() >= 3) {
    const long first = numberOf(numbers[0].text);
    const long second = numberOf(numbers[1].text);
    year = yearOf(numbers[2]).value_or(0);
    // Day first only when the first number cannot be a month and the second can: 25/12 is 25
    // December, 05/06 is 6 May. 13/13 keeps 13 as its month and is refused below.
    if (first > 12 && second <= 12) {
      day = first;
      month = second;
    } else {
      month = first;
      day = second;
    }
  } else if (numbers.size() == 2) {
    // "05/2003", "2003-05"
    if (numbers[1].text.size() == 4) {
      month = numberOf(numbers[0].text);
      year = yearOf(numbers[1]).value_or(0);
    } else if (numbers[0].text.size() == 4) {
      year = yearOf(numbers[0]).value_or(0);
      month = numberOf(numbers[1].text);
    }
  } else if (numbers.size() == 1 && numbers[0].text.size() == 4) {
    year = yearOf(numbers[0]).value_or(0);
  }
  // Without a year there is no date, whatever else was found; a month or day of 0 passes as not
  // given.
  if (year == 0 || month > 12 || day > 31) {
    return std::nullopt;
  }
  // 2003, 5 and 1 give 20030000 + 500 + 1 = 20030501. "June 1995" gives 19950600, ahead of the
  // full dates in that month.
  return year * 10000 + month * 100 + day;
}

void sortPacked(std::vector<PackedAddOn>& records, SortKey key) {
  if (key == SortKey::Found) {
    return;
  }
  if (key == SortKey::Date) {
    // Each record's key worked out once, not at every comparison.
    std::vector<std::pair<std::optional<long>, std::size_t>> keys;
    keys.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      keys.emplace_back(dateKey(sortValue(records[i], key)), i);
    }
    // Records with no date go last. Two of them compare as equal, so the stable sort keeps their
    // order.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
      if (a.first.has_value() != b.first.has_value()) {
        return a.first.has_value();
      }
      return a.first.has_value() && *a.first < *b.first;
    });
    std::vector<PackedAddOn> sorted;
    sorted.reserve(records.size());
    for (const auto& [date, index] : keys) {
      // Each index occurs once in `keys`, so no record is moved from twice.
      sorted.push_back(std::move(records[index]));
    }
    records = std::move(sorted);
    return;
  }
  // The views are taken anew at each comparison, because the sort moves the records and a view
  // into a moved string may no longer hold.
  std::stable_sort(records.begin(), records.end(),
                   [key](const PackedAddOn& a, const PackedAddOn& b) {
                     const std::string_view left = sortValue(a, key);
                     const std::string_view right = sortValue(b, key);
                     // Just one of the two is blank, and the other goes first.
                     if (left.empty() != right.empty()) {
                       return right.empty();
                     }
                     return naturalLess(left, right);
                   });
}

}  // namespace wadroll

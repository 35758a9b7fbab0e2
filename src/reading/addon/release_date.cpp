#include "reading/addon/release_date.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "text/ascii.h"

namespace wadroll {
namespace {

// The words and marks of a date's text. A number is a run of digits, a day with its ordinal
// ending ("16th", "26nd", "1er") or a year typed with letter o's ("2oo4"); any other run of
// letters and digits is a word, so that "v1", "MAP01" and "1990s" give no number.
struct Token {
  enum class Kind { Number, Word, Mark };
  Kind kind = Kind::Mark;
  std::string word;  // a word in lower case
  long value = 0;
  std::size_t digits = 0;
  bool ordinal = false;
  char mark = 0;
};

bool isNumber(const Token& token) {
  return token.kind == Token::Kind::Number;
}

// A character of a word: ASCII letters and digits, and the two-byte UTF-8 letters from U+00C0
// (accented Latin, Greek, Cyrillic). No-break spaces, dashes, quotes and the like part words.
std::size_t letterLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (isAsciiLetter(text[at]) || isAsciiDigit(text[at])) {
    return 1;
  }
  if (lead >= 0xC3 && lead <= 0xDF && at + 1 < text.size() &&
      (static_cast<unsigned char>(text[at + 1]) & 0xC0) == 0x80) {
    return 2;
  }
  return 0;
}

// A character that is no letter: its UTF-8 sequence whole, an en or em dash read as '-'.
Token markAt(std::string_view text, std::size_t& at) {
  Token token;
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t start = at++;
  if (lead < 0x80) {
    token.mark = text[start];
    return token;
  }
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
    ++at;
  }
  const std::string_view sequence = text.substr(start, at - start);
  token.mark = sequence == "\xE2\x80\x93" || sequence == "\xE2\x80\x94" ? '-' : '~';
  return token;
}

Token runToken(std::string_view run) {
  Token token;
  std::size_t digits = 0;
  while (digits < run.size() && isAsciiDigit(run[digits])) {
    ++digits;
  }
  std::string lowered;
  for (std::size_t i = 0; i < run.size(); ++i) {
    char c = asciiLower(run[i]);
    // The capitals of U+00C0 to U+00DE, but for the multiplication sign, to lower case.
    if (i > 0 && run[i - 1] == '\xC3' && static_cast<unsigned char>(c) >= 0x80 &&
        static_cast<unsigned char>(c) <= 0x9E && c != '\x97') {
      c = static_cast<char>(c + 0x20);
    }
    lowered += c;
  }
  const std::string_view ending = std::string_view(lowered).substr(digits);
  const bool ordinal =
      digits >= 1 && digits <= 2 &&
      (ending == "st" || ending == "nd" || ending == "rd" || ending == "th" || ending == "er");
  bool typedWithOs = run.size() == 4 && digits >= 1 && lowered.find('o') != std::string::npos;
  for (const char c : lowered) {
    typedWithOs = typedWithOs && (isAsciiDigit(c) || c == 'o');
  }
  if (digits == run.size() || ordinal || typedWithOs) {
    token.kind = Token::Kind::Number;
    token.ordinal = ordinal;
    token.digits = typedWithOs ? run.size() : digits;
    for (const char c : lowered.substr(0, std::min<std::size_t>(token.digits, 9))) {
      token.value = token.value * 10 + (c == 'o' ? 0 : c - '0');
    }
    return token;
  }
  token.kind = Token::Kind::Word;
  token.word = std::move(lowered);
  return token;
}

std::vector<Token> tokensOf(std::string_view text) {
  std::vector<Token> tokens;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r') {
      ++at;
    } else if (text.substr(at, 2) == "\xC2\xA0") {  // a no-break space
      at += 2;
    } else if (letterLength(text, at) == 0) {
      tokens.push_back(markAt(text, at));
    } else {
      const std::size_t start = at;
      for (std::size_t length = 0; at < text.size() && (length = letterLength(text, at)) > 0;) {
        at += length;
      }
      tokens.push_back(runToken(text.substr(start, at - start)));
    }
  }
  return tokens;
}

// The months as the description files name them. English names also by their first three
// letters or more ("Sept."); the others (French, German, Spanish, Italian, Portuguese, Dutch,
// Norwegian and Danish, Swedish) in full, with and without their accents, and by the
// abbreviations their own countries print.
constexpr std::array<std::string_view, 12> kEnglishMonths = {
    "january", "february", "march",     "april",   "may",      "june",
    "july",    "august",   "september", "october", "november", "december"};
constexpr std::array<std::string_view, 12> kOtherMonths = {
    "janvier janv januar j\xC3\xA4nner jaenner enero gennaio janeiro januari",
    "f\xC3\xA9vrier fevrier f\xC3\xA9vr fevr februar febrero febbraio fevereiro februari",
    "mars m\xC3\xA4rz maerz marz m\xC3\xA4r mrz marzo mar\xC3\xA7o maart",
    "avril avr abril aprile",
    "mai mayo maggio maio mei maj",
    "juin juni junio giugno junho",
    "juillet juil juli julio luglio julho",
    "ao\xC3\xBBt aout agosto augustus augusti",
    "septembre septiembre setiembre settembre setembro",
    "octobre oktober okt octubre ottobre outubro",
    "novembre noviembre novembro",
    "d\xC3\xA9"  // parted, since a hex escape would take the c for a digit
    "cembre decembre d\xC3\xA9"
    "c dezember dez diciembre dicembre dezembro desember",
};

// 1 to 12 for a month's name; 0 for any other word.
int monthNamed(const Token& token) {
  const std::string& word = token.word;
  if (token.kind != Token::Kind::Word || word.size() < 3) {
    return 0;
  }
  for (std::size_t m = 0; m < kEnglishMonths.size(); ++m) {
    if (kEnglishMonths[m].starts_with(word)) {
      return static_cast<int>(m) + 1;
    }
  }
  for (std::size_t m = 0; m < kOtherMonths.size(); ++m) {
    for (std::string_view names = kOtherMonths[m]; !names.empty();) {
      const std::size_t end = std::min(names.find(' '), names.size());
      if (names.substr(0, end) == word) {
        return static_cast<int>(m) + 1;
      }
      names.remove_prefix(std::min(end + 1, names.size()));
    }
  }
  return 0;
}

// What may stand between a date's day, month and year: "12.November.2004", "November, 8th
// 2010", "January, the 26nd 2013", "16th of October", "5 de marzo de 2004".
bool isFiller(const Token& token) {
  if (token.kind == Token::Kind::Mark) {
    return token.mark == ',' || token.mark == '.' || token.mark == '-' || token.mark == '/';
  }
  return token.kind == Token::Kind::Word &&
         (token.word == "the" || token.word == "of" || token.word == "de");
}

// The years as written: four digits from Doom's own, 1993, on; two digits read in the same
// span, 93 to 99 as the 1990s and 00 to 92 as this century, since no add-on is older than the
// game.
std::optional<int> yearOf(const Token& token, bool twoDigits) {
  if (!isNumber(token) || token.ordinal) {
    return std::nullopt;
  }
  if (token.digits == 4 && token.value >= 1993 && token.value <= 2099) {
    return static_cast<int>(token.value);
  }
  if (twoDigits && token.digits == 2) {
    return static_cast<int>(token.value >= 93 ? 1900 + token.value : 2000 + token.value);
  }
  return std::nullopt;
}

bool isDayNumber(const Token& token) {
  return isNumber(token) && token.digits <= 2 && token.value >= 1 && token.value <= 31;
}

int daysIn(int year, int month) {
  constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

std::optional<PartialDate> validDate(PartialDate date) {
  if (date.year == 0 || date.month < 0 || date.month > 12 || date.day < 0 ||
      (date.month == 0 && date.day != 0) ||
      (date.day != 0 && date.day > daysIn(date.year, date.month))) {
    return std::nullopt;
  }
  return date;
}

// Which of two numbers of a date, both 12 or less, is the month.
enum class NumberOrder { Unknown, MonthFirst, DayFirst };

// Numbers joined by one of '/', '.' and '-', which make a date of numbers only: "12/22/13",
// "2017 - 06 -07", "2011-03", "1996". Three at most.
struct NumberGroup {
  std::vector<const Token*> parts;
  char separator = 0;
  std::size_t end = 0;  // the token after the group
};

NumberGroup numberGroupAt(const std::vector<Token>& tokens, std::size_t at) {
  NumberGroup group;
  group.parts.push_back(&tokens[at]);
  std::size_t next = at + 1;
  while (group.parts.size() < 3 && next + 1 < tokens.size() &&
         tokens[next].kind == Token::Kind::Mark &&
         (tokens[next].mark == '/' || tokens[next].mark == '.' || tokens[next].mark == '-') &&
         (group.separator == 0 || tokens[next].mark == group.separator) &&
         isNumber(tokens[next + 1]) && !tokens[next + 1].ordinal) {
    group.separator = tokens[next].mark;
    group.parts.push_back(&tokens[next + 1]);
    next += 2;
  }
  group.end = next;
  return group;
}

// Two numbers of 12 or less, then a year: the one shape whose order the numbers do not tell.
bool isDayMonthYear(const NumberGroup& group) {
  return group.parts.size() == 3 && group.parts[0]->digits <= 2 && group.parts[1]->digits <= 2 &&
         yearOf(*group.parts[2], true).has_value();
}

bool allOf(const std::string& word, char letter) {
  return !word.empty() && word.find_first_not_of(letter) == std::string::npos;
}

// The order a text shows itself: a date of it whose first or second number is above 12, or
// the order spelled out, "(M/D/Y)" or "dd.mm.yyyy". Unknown when it shows none, or both.
NumberOrder orderShown(const std::vector<Token>& tokens) {
  bool monthFirst = false;
  bool dayFirst = false;
  for (std::size_t at = 0; at < tokens.size(); ++at) {
    if (isNumber(tokens[at]) && !tokens[at].ordinal) {
      const NumberGroup group = numberGroupAt(tokens, at);
      if (isDayMonthYear(group)) {
        monthFirst = monthFirst || (group.parts[0]->value <= 12 && group.parts[1]->value > 12);
        dayFirst = dayFirst || (group.parts[0]->value > 12 && group.parts[1]->value <= 12);
      }
      at = group.end - 1;
    } else if (at + 4 < tokens.size() && tokens[at].kind == Token::Kind::Word &&
               tokens[at + 1].kind == Token::Kind::Mark &&
               tokens[at + 2].kind == Token::Kind::Word &&
               tokens[at + 3].mark == tokens[at + 1].mark &&
               tokens[at + 4].kind == Token::Kind::Word && allOf(tokens[at + 4].word, 'y')) {
      const std::string& first = tokens[at].word;
      const std::string& second = tokens[at + 2].word;
      monthFirst = monthFirst || (allOf(first, 'm') && allOf(second, 'd'));
      dayFirst = dayFirst || (allOf(first, 'd') && allOf(second, 'm'));
    }
  }
  if (monthFirst == dayFirst) {
    return NumberOrder::Unknown;
  }
  return monthFirst ? NumberOrder::MonthFirst : NumberOrder::DayFirst;
}

// What a place in the text holds: no date's shape, or one, which may still be no real date
// ("February 30, 2005", "13/13/2000").
struct Found {
  bool shaped = false;
  std::optional<PartialDate> date;
  std::size_t end = 0;  // of a date with its month by name: the token after its last
};

Found shapedAs(const PartialDate& date, std::size_t end = 0) {
  return {true, validDate(date), end};
}

// A date of numbers only; no shape for a group such as "1.0" or "2.0.3". Two numbers both 12
// or less are read as the text shows, else month first with slashes and dashes, as most of
// these files write them, and day first with dots, as the countries that write dots do.
Found numberDate(const NumberGroup& group, NumberOrder shown) {
  const auto& parts = group.parts;
  const auto number = [&parts](std::size_t i) { return static_cast<int>(parts[i]->value); };
  // Four digits that are no year ("build 1234") make no date.
  const auto year = [&parts](std::size_t i) { return yearOf(*parts[i], false).value_or(0); };
  if (parts.size() == 1 && year(0) != 0) {
    return shapedAs({year(0), 0, 0});
  }
  if (parts.size() == 2 && year(0) != 0) {
    // "2011-03"; "1995-1996" was first released in 1995.
    return shapedAs({year(0), parts[1]->digits == 4 ? 0 : number(1), 0});
  }
  if (parts.size() == 2 && year(1) != 0 && parts[0]->digits <= 2) {
    return shapedAs({year(1), number(0), 0});
  }
  if (parts.size() == 3 && year(0) != 0) {
    return shapedAs({year(0), number(1), number(2)});
  }
  if (!isDayMonthYear(group)) {
    return {};
  }
  PartialDate date;
  date.year = *yearOf(*parts[2], true);
  const int first = number(0);
  const int second = number(1);
  bool monthFirst = second > 12 || (first <= 12 && shown == NumberOrder::MonthFirst);
  if (first <= 12 && second <= 12 && first != second && shown == NumberOrder::Unknown) {
    monthFirst = group.separator != '.';
    date.certainty = DateCertainty::DayMonthGuessed;
  }
  date.month = monthFirst ? first : second;
  date.day = monthFirst ? second : first;
  return shapedAs(date);
}

std::size_t pastFillers(const std::vector<Token>& tokens, std::size_t at) {
  for (std::size_t skipped = 0; at < tokens.size() && skipped < 3 && isFiller(tokens[at]);
       ++skipped) {
    ++at;
  }
  return at;
}

// A date with the month by name, from the day or the year before it, or from the name:
// "16th October 2016", "3 March 04", "2019, June 08", "June 7, 2005", "December 2004".
Found namedMonthDate(const std::vector<Token>& tokens, std::size_t at) {
  const auto tokenAt = [&tokens](std::size_t i) -> const Token* {
    return i < tokens.size() ? &tokens[i] : nullptr;
  };
  const Token& first = tokens[at];
  if (const int month = monthNamed(first); month != 0) {
    const std::size_t next = pastFillers(tokens, at + 1);
    const Token* after = tokenAt(next);
    if (after != nullptr && yearOf(*after, false)) {
      return shapedAs({*yearOf(*after, false), month, 0}, next + 1);
    }
    if (after != nullptr && isDayNumber(*after)) {
      const std::size_t yearAt = pastFillers(tokens, next + 1);
      const Token* year = tokenAt(yearAt);
      if (year != nullptr && yearOf(*year, true)) {
        return shapedAs({*yearOf(*year, true), month, static_cast<int>(after->value)},
                        yearAt + 1);
      }
    }
    return {};
  }
  const std::size_t name = pastFillers(tokens, at + 1);
  const Token* monthToken = tokenAt(name);
  const int month = monthToken != nullptr ? monthNamed(*monthToken) : 0;
  if (month == 0) {
    return {};
  }
  const std::size_t afterAt = pastFillers(tokens, name + 1);
  const Token* after = tokenAt(afterAt);
  if (isDayNumber(first) && after != nullptr && yearOf(*after, true)) {
    return shapedAs({*yearOf(*after, true), month, static_cast<int>(first.value)}, afterAt + 1);
  }
  if (yearOf(first, false)) {
    const bool day = after != nullptr && isDayNumber(*after);
    return shapedAs({*yearOf(first, false), month, day ? static_cast<int>(after->value) : 0},
                    day ? afterAt + 1 : name + 1);
  }
  return {};
}

std::string digitsOf(int value, std::size_t width) {
  std::string text = std::to_string(value);
  return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

}  // namespace

std::optional<PartialDate> readReleaseDate(std::string_view text) {
  const std::vector<Token> tokens = tokensOf(text);
  const NumberOrder shown = orderShown(tokens);
  // The earliest date written is the first release's: what follows it is mostly an update or a
  // remark ("May 2010 (updated 12/22/13)"), but a fix's date may come first, with the original
  // release's under it ("06.10.2006" over "06.06.2005 (original release)"). A first date that
  // is no real day ("13/13/2000", "February 30, 2005") leaves the release undated: the year or
  // month after it is no better known.
  std::optional<PartialDate> earliest;
  bool first = true;
  const auto take = [&](const Found& found) {
    if (first && !found.date) {
      return false;
    }
    first = false;
    // Only a date before the earliest, not a part of it read again ("October 2016" of "16th
    // October 2016").
    const auto partOf = [](const PartialDate& part, const PartialDate& whole) {
      return part.year == whole.year &&
             (part.month == 0 || (part.month == whole.month && part.day == 0));
    };
    if (found.date && (!earliest || (dateSortKey(*found.date) < dateSortKey(*earliest) &&
                                      !partOf(*found.date, *earliest)))) {
      earliest = found.date;
    }
    return true;
  };
  for (std::size_t at = 0; at < tokens.size(); ++at) {
    if (const Found found = namedMonthDate(tokens, at); found.shaped) {
      if (!take(found)) {
        return std::nullopt;
      }
      at = std::max(at, found.end - 1);
      continue;
    }
    if (isNumber(tokens[at]) && !tokens[at].ordinal) {
      const NumberGroup group = numberGroupAt(tokens, at);
      if (const Found found = numberDate(group, shown); found.shaped) {
        if (!take(found)) {
          return std::nullopt;
        }
      }
      // Numbers that make a date or none are passed over together: "v1.0: May 1, 2019".
      at = group.end - 1;
    }
  }
  return earliest;
}

std::string isoDate(const PartialDate& date) {
  std::string text = digitsOf(date.year, 4);
  if (date.month != 0) {
    text += '-' + digitsOf(date.month, 2);
  }
  if (date.day != 0) {
    text += '-' + digitsOf(date.day, 2);
  }
  return text;
}

long dateSortKey(const PartialDate& date) {
  return date.year * 10000L + date.month * 100L + date.day;
}

}  // namespace wadroll

/*
 * Turns the free text of an add-on's fields into what the page shows and sorts by. The functions
 * share one constant table of marks and keep no state, so they may be called in any order. Game
 * names are squeezed to bare letters and digits, then searched for known names. Dates are split
 * into numbers and a month name, which are then given their parts by position and size.
 * Descriptions are judged line by line. Text that can't be told gives an empty string or a plain
 * default, not an error.
 */
#include "writers/page_record.h"

#include <array>
#include <cstddef>
#include <vector>

#include "loose/answers.h"
#include "textio/ascii.h"

namespace wadroll {
namespace {

using enum loose::Field;

// The order here is the order shown. The last member picks the reader in hasMark(), so a row with
// the wrong flag would have its answer read by the wrong rule.
constexpr std::array<PageMark, 9> kMarks = {{
    {SinglePlayer, "SP", "single player", true},
    {Cooperative, "Co", "cooperative", true},
    {Deathmatch, "DM", "deathmatch", true},
    {NewLevels, "Lvl", "new levels", false},
    {Sounds, "Sfx", "new sounds", false},
    {Music, "Mus", "new music", false},
    {Graphics, "Gfx", "new graphics", false},
    {Dehacked, "Deh", "a dehacked patch", false},
    {Demos, "Dem", "demos", false},
}};

// ASCII only and free of the locale; bytes of other characters pass through unchanged.
char lowered(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Letters and digits only, lower case: "Doom II: Hell" and "DOOM2" compare as "doomiihell"
// and "doom2".
std::string squeezed(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (isAsciiLetter(c) || isAsciiDigit(c)) {
      out += lowered(c);
    }
  }
  return out;
}

// The month from 1 to 12, or 0 for no month. Only the first three letters count, so "Sept" and
// "September" both give 9.
int monthNamed(std::string_view word) {
  static constexpr std::array<std::string_view, 12> kMonths = {
      "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
  if (word.size() < 3) {
    return 0;
  }
  std::string start;
  for (const char c : word.substr(0, 3)) {
    start += lowered(c);
  }
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (start == kMonths[i]) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

// `digits` counts leading zeros and goes on past the point where `value` stops growing, so "08"
// has two digits and the value 8.
struct Number {
  int value;
  std::size_t digits;
};

// Needs a value from 0 to 99; dateKey() checks its ranges before it calls this.
std::string twoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

bool isYear(const Number& n) {
  return n.digits == 4 && n.value >= 1970 && n.value <= 2099;
}

// A year written with two digits: the add-ons this reads began in the 1990s.
int fullYear(int twoDigitYear) {
  // The turn is at 70: "94" gives 1994, "17" gives 2017 and "69" gives 2069.
  return twoDigitYear >= 70 ? 1900 + twoDigitYear : 2000 + twoDigitYear;
}

}  // namespace

std::span<const PageMark> pageMarks() {
  return kMarks;
}

bool hasMark(const AddOn& addOn, const PageMark& mark) {
  const std::string& value = addOn.field(mark.field);
  return mark.playMode ? loose::isYesAnswer(value) : loose::namesNewContent(value);
}

std::string_view gameGroup(std::string_view game) {
  const std::string key = squeezed(game);
  if (key.empty()) {
    return "";
  }
  // The most specific first: every Doom II field also holds "doom".
  if (key.find("doom2") != std::string::npos || key.find("doomii") != std::string::npos) {
    return "Doom II";
  }
  // "tnt" counts only at the start: squeezing joins words, so further on the three letters could
  // come from two neighbouring words.
  if (key.find("finaldoom") != std::string::npos || key.find("plutonia") != std::string::npos ||
      key.starts_with("tnt")) {
    return "Final Doom";
  }
  if (key.find("doom") != std::string::npos) {
    return "Doom";
  }
  for (const std::string_view name : {"heretic", "hexen", "strife"}) {
    if (key.find(name) != std::string::npos) {
      return name == "heretic" ? "Heretic" : name == "hexen" ? "Hexen" : "Strife";
    }
  }
  if (key.find("chex") != std::string::npos) {
    return "Chex Quest";
  }
  return "Other";
}

std::string dateKey(std::string_view date) {
  // What follows a parenthesis is a remark ("(finalized 12/22/13)", "(2.0.3)").
  date = date.substr(0, date.find('('));
  std::vector<Number> before;  // numbers before a month name, or all of them without one
  std::vector<Number> after;
  int month = 0;
  for (std::size_t i = 0; i < date.size();) {
    if (isAsciiDigit(date[i])) {
      Number n{0, 0};
      for (; i < date.size() && isAsciiDigit(date[i]); ++i) {
        // The value stops at five digits, so a long run of digits can't overflow the int. The
        // count goes on, and isYear() still refuses the run.
        if (n.digits < 5) {
          n.value = n.value * 10 + (date[i] - '0');
        }
        ++n.digits;
      }
      (month == 0 ? before : after).push_back(n);
    } else if (isAsciiLetter(date[i])) {
      const std::size_t start = i;
      for (; i < date.size() && isAsciiLetter(date[i]); ++i) {
      }
      // The first month name wins. Other words ("v", "the", the "th" of "14th") give 0 and are
      // passed over.
      if (month == 0) {
        month = monthNamed(date.substr(start, i - start));
      }
    } else {
      ++i;
    }
  }
  int year = 0;
  int day = 0;
  if (month != 0) {
    // "May 8, 2016", "27 May 2017", "14th Aug 2008", "December 2019", "v1.0: May 1, 2019".
    for (const Number& n : after) {
      if (isYear(n)) {
        year = n.value;
      } else if (day == 0 && n.digits <= 2 && n.value >= 1 && n.value <= 31) {
        day = n.value;
      }
    }
    // A year ahead of the month ("2019 May 3") is taken too, and replaces one found after it.
    for (const Number& n : before) {
      if (isYear(n)) {
        year = n.value;
      }
    }
    // With no day after the name, the number nearest before it is tried: "27 May 2017" leaves 27
    // as the last of `before`. In "v1.0: May 1, 2019" the day is already 1, so the version's
    // numbers are not used.
    if (day == 0 && !before.empty() && before.back().digits <= 2 && before.back().value >= 1 &&
        before.back().value <= 31) {
      day = before.back().value;
    }
  } else if (before.size() >= 3) {
    const Number& a = before[0];
    const Number& b = before[1];
    const Number& c = before[2];
    // A leading year fixes the order as year, month, day; nothing is swapped here.
    if (isYear(a)) {
      year = a.value;
      month = b.value;
      day = c.value;
    } else if (a.digits <= 2 && b.digits <= 2 && (isYear(c) || c.digits == 2)) {
      year = c.digits == 2 ? fullYear(c.value) : c.value;
      // "19/11/17" can't start with a month, so it gives day 19, month 11; "11/7/13" gives month
      // 11, day 7.
      if (a.value > 12) {
        day = a.value;
        month = b.value;
      } else {
        month = a.value;
        day = b.value;
      }
    }
  } else if (before.size() == 2 && isYear(before[1]) && before[0].digits <= 2) {
    year = before[1].value;  // "06/2019"
    month = before[0].value;
  } else if (before.size() == 1 && isYear(before[0])) {
    year = before[0].value;
  }
  // Zero passes for month and day, as it stands for unknown. "13/13/13" ends here with month 13.
  // Each year set above has four digits, so the key is always eight characters long.
  if (year == 0 || month < 0 || month > 12 || day < 0 || day > 31) {
    return "";
  }
  return std::to_string(year) + twoDigits(month) + twoDigits(day);
}

DescriptionLayout descriptionLayout(std::string_view description) {
  std::size_t lines = 0;
  std::size_t listLines = 0;
  std::size_t artLines = 0;
  // `<=` lets the text after the last line feed be seen as a line, even when empty; `start` then
  // moves past the size and ends the loop.
  for (std::size_t start = 0; start <= description.size();) {
    std::size_t end = description.find('\n', start);
    if (end == std::string_view::npos) {
      end = description.size();
    }
    const std::string_view line = description.substr(start, end - start);
    start = end + 1;
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) {
      continue;
    }
    ++lines;
    const std::string_view text = line.substr(first);
    // A list: "- item", "* item", "+ item", "1. item", "2) item".
    if (text.size() >= 2 && (text[0] == '-' || text[0] == '*' || text[0] == '+') &&
        text[1] == ' ') {
      ++listLines;
    } else if (text.size() >= 3 && isAsciiDigit(text[0])) {
      std::size_t i = 0;
      for (; i < text.size() && isAsciiDigit(text[i]); ++i) {
      }
      // The blank after the mark is required, so "2.5 maps" is no list item while "10) item" is.
      if (i + 1 < text.size() && (text[i] == '.' || text[i] == ')') && text[i + 1] == ' ') {
        ++listLines;
      }
    }
    // Art and tables: a run of three marks that are no letters ("===", "|_|", "/\\/"), a box
    // drawing or block character, or columns lined up by a run of blanks inside the line.
    std::size_t marks = 0;
    bool art = false;
    for (std::size_t i = 0; i < text.size() && !art; ++i) {
      const char c = text[i];
      const bool mark = !isAsciiLetter(c) && !isAsciiDigit(c) && c != ' ' && c != '.' && c != ',' &&
                        c != '\'' && c != '"' && c != '!' && c != '?' &&
                        static_cast<unsigned char>(c) < 0x80;
      // Any other character, a blank included, starts the run again: "- - -" never gets past one.
      // Full stops are left out above, so "..." is no art.
      marks = mark ? marks + 1 : 0;
      // The byte pairs E2 94 to E2 96 begin the characters U+2500 to U+25BF. Three blanks count
      // only with more text after them, so blanks at a line's end don't make it art.
      art = marks >= 3 ||
            (static_cast<unsigned char>(c) == 0xE2 && i + 1 < text.size() &&
             (static_cast<unsigned char>(text[i + 1]) == 0x94 ||
              static_cast<unsigned char>(text[i + 1]) == 0x95 ||
              static_cast<unsigned char>(text[i + 1]) == 0x96)) ||
            (c == ' ' && i + 2 < text.size() && text[i + 1] == ' ' && text[i + 2] == ' ' &&
             text.find_first_not_of(' ', i) != std::string_view::npos);
    }
    if (art) {
      ++artLines;
    }
  }
  // A single line is always prose, and one list item among prose is not yet a list.
  return lines >= 2 && (listLines >= 2 || artLines >= 1) ? DescriptionLayout::Monospace
                                                         : DescriptionLayout::Prose;
}

}  // namespace wadroll

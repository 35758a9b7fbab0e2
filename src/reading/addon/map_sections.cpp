/*
 * Splits a description file into the parts that speak of single maps, and finds a title in the
 * lines above them. Each line is read either as a map's heading, which opens that map's section or
 * returns to it, or as a label that fills in the title or author of the section last entered.
 * Sections are reported only when the file has headings for at least two different maps. The
 * banner search is a separate pass over the same text, bounded by a line number from its caller.
 */
#include "reading/addon/map_sections.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "reading/addon/claims.h"
#include "reading/addon/map_names.h"
#include "reading/loose/template_lines.h"
#include "text/ascii.h"
#include "text/memory_lines.h"

namespace wadroll {
namespace {

// A colon further along than this belongs to a sentence, not to a label.
constexpr std::size_t kLongestSectionLabel = 30;

// The double quote is left out on purpose: headingOf needs it to find where a quoted title begins
// and ends.
bool isMark(char c) {
  return c == '-' || c == '=' || c == '|' || c == '*' || c == '#' || c == '[' || c == ']' ||
         c == '(' || c == ')' || c == '<' || c == '>' || c == '~' || c == '_' || c == ':' ||
         c == '.' || c == ' ';
}

// Text made of marks alone, such as "=====", comes out empty.
std::string_view withoutMarks(std::string_view text) {
  while (!text.empty() && isMark(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isMark(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

bool isWordChar(char c) {
  return isAsciiLetter(c) || isAsciiDigit(c);
}

// A map's heading: a map's name first, after marks only, and nothing or a mark after it
// ("MAP01 - Hall", "-=|Map01|=-", "E5M0: \"Starport\" by Ann", "[MAP 07]"), but not a sentence
// ("MAP03 has a glitch").
struct Heading {
  std::string map;
  std::string title;
  std::string author;
};

// Works from left to right: skip marks, take the name, refuse prose, then split the rest into
// title and author. For "E5M0: \"Starport\" by Ann" the name is E5M0, the title Starport and the
// author Ann.
std::optional<Heading> headingOf(std::string_view text) {
  while (!text.empty() && isMark(text.front())) {
    text.remove_prefix(1);
  }
  std::size_t end = 0;
  while (end < text.size() && isWordChar(text[end])) {
    ++end;
  }
  std::string name;
  for (const char c : text.substr(0, end)) {
    name += asciiUpper(c);
  }
  // Joins "MAP 07" into MAP07. The character after the two digits must not continue the word, so
  // "MAP 071" is not taken for map 07.
  if (name == "MAP" && end + 2 < text.size() && text[end] == ' ' && isAsciiDigit(text[end + 1]) &&
      isAsciiDigit(text[end + 2]) && (end + 3 == text.size() || !isWordChar(text[end + 3]))) {
    name += text.substr(end + 1, 2);
    end += 3;
  }
  const std::optional<MapPlace> place = mapPlace(name);
  if (!place) {
    return std::nullopt;
  }
  std::string_view rest = text.substr(end);
  if (!rest.empty() && rest.front() != ' ' && !isMark(rest.front()) && rest.front() != '"') {
    return std::nullopt;
  }
  // A letter or digit after the blanks means the name is the subject of a sentence, as in "MAP03
  // has a glitch".
  const std::size_t firstMark = rest.find_first_not_of(' ');
  if (firstMark != std::string_view::npos && !isMark(rest[firstMark]) && rest[firstMark] != '"') {
    return std::nullopt;
  }
  Heading heading{name, {}, {}};
  // Trimming first lets the range test see the second end: "E3M1 - E3M9" leaves "E3M9", which is a
  // heading itself. The recursion ends because each call works on a shorter text.
  rest = withoutMarks(rest);
  // "MAP01-05 are easy", "E3M1 - E3M9": a range of maps, no map's own heading; nor a music
  // list's "MAP02 - Lands_17.mid".
  if ((!rest.empty() && isAsciiDigit(rest.front())) || headingOf(rest).has_value() ||
      rest.ends_with(".mid") || rest.ends_with(".mus") || rest.ends_with(".ogg") ||
      rest.ends_with(".mp3")) {
    return std::nullopt;
  }
  // Quotes settle where the title ends, so a " by " inside them stays part of it. Without a
  // closing quote the plain reading below applies.
  if (rest.starts_with('"')) {
    const std::size_t close = rest.find('"', 1);
    if (close != std::string_view::npos) {
      heading.title = rest.substr(1, close - 1);
      rest = withoutMarks(rest.substr(close + 1));
      if (rest.starts_with("by ") || rest.starts_with("By ")) {
        heading.author = loose::trimmedBlanks(rest.substr(3));
      }
      return heading;
    }
  }
  // The bracketed form goes first: "Stand by Me (by Ann)" would otherwise be cut at its first " by
  // ". The closing bracket is already trimmed off.
  if (const std::size_t by = rest.find("(by "); by != std::string_view::npos) {
    // "Excavation Site (by Ann)".
    heading.author = withoutMarks(rest.substr(by + 4));
    rest = withoutMarks(rest.substr(0, by));
  } else if (const std::size_t by = rest.find(" by "); by != std::string_view::npos) {
    heading.author = loose::trimmedBlanks(rest.substr(by + 4));
    rest = withoutMarks(rest.substr(0, by));
  }
  heading.title = rest;
  return heading;
}

// Compares the whole label, so a longer one that merely contains "author" or "name" does not
// match.
bool isOneOf(const std::string& words, std::initializer_list<std::string_view> wordings) {
  for (const std::string_view wording : wordings) {
    if (words == wording) {
      return true;
    }
  }
  return false;
}

}  // namespace

MapSections mapSectionsOf(std::string_view data) {
  MapSections sections;
  std::vector<Level> levels;
  // An index rather than a pointer, as push_back may move the levels. It means something only once
  // there is a level.
  std::size_t current = 0;  // the section the lines are in
  std::vector<std::size_t> mapLabelLines;
  MemoryLines lines(data);
  std::string_view read;
  std::string expanded;
  while (lines.next(read)) {
    const std::string_view line = loose::tabsExpanded(read, expanded);
    const loose::LabelLine label = loose::labelLineOf(line, loose::Wording::Words);
    std::optional<Heading> heading;
    if (label.field == loose::Field::Map) {
      const std::string_view value = label.valueIn(line);
      // A field that claims several maps, such as "MAP01-MAP05", heads no section.
      if (mapsClaimedIn(value, "").size() == 1) {
        heading = headingOf(value);
        // A lump name of the author's own, like WDI01, is no heading to headingOf but still names
        // one map, so it opens a section without title or author.
        if (!heading) {
          heading = Heading{mapsClaimedIn(value, "").front(), {}, {}};
        }
      }
    } else if (label.field == loose::Field::NoLabel) {
      heading = headingOf(loose::trimmedBlanks(line));
    }
    if (heading) {
      if (levels.empty()) {
        sections.firstLine = lines.lineNumber();
      }
      const auto same = std::ranges::find(levels, heading->map, &Level::map);
      if (same == levels.end()) {
        levels.push_back({heading->map, heading->title, heading->author});
        current = levels.size() - 1;
        continue;
      }
      // "Map # : MAP01" and a list "MAP01: \"Hall\"" further on: one map.
      if (same->title.empty()) {
        same->title = heading->title;
      }
      if (same->author.empty()) {
        same->author = heading->author;
      }
      // Labels that follow belong to the map named last, even when its section was opened earlier.
      current = static_cast<std::size_t>(same - levels.begin());
      continue;
    }
    // A label of the section's map, the template's or its own ("Level name : Hall"): its title
    // or its author, the first of each.
    const std::size_t colon = label.field != loose::Field::NoLabel ? label.colon : line.find(':');
    // Labels above the first heading describe the whole add-on, and an indented line is not taken
    // as a label.
    if (levels.empty() || colon == std::string_view::npos || colon > kLongestSectionLabel ||
        line.starts_with(' ')) {
      continue;
    }
    const std::string words = loose::labelWords(line.substr(0, colon));
    Level& level = levels[current];
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ':' || value.front() == ' ')) {
      value.remove_prefix(1);
    }
    value = loose::trimmedBlanks(value);
    // A title already given by the heading wins; the label's line is then not recorded in
    // mapLabelLines either.
    if (level.title.empty() &&
        (label.field == loose::Field::Title ||
         isOneOf(words, {"title", "level name", "map name", "name", "level title", "map title"}))) {
      level.title = value;
      mapLabelLines.push_back(lines.lineNumber());
    } else if (level.author.empty() &&
               (label.field == loose::Field::Author ||
                isOneOf(words, {"author", "mapper", "map author", "designer", "made by",
                                "level author"}))) {
      level.author = value;
      mapLabelLines.push_back(lines.lineNumber());
    }
  }
  // With no levels the predicate never runs, so front() is not reached on an empty vector.
  const bool twoMaps = std::ranges::any_of(
      levels, [&levels](const Level& level) { return level.map != levels.front().map; });
  if (twoMaps) {
    sections.levels = std::move(levels);
    sections.mapLabelLines = std::move(mapLabelLines);
  } else {
    // Undoes what the first heading set, so that a file about a single map does not point to
    // sections it lacks.
    sections.firstLine = 0;
  }
  return sections;
}

// Takes the first line before beforeLine, itself excluded, that carries no label and has two
// letters: "=== Hall ===" gives "Hall". Gives an empty string when there is none.
std::string bannerTitleOf(std::string_view data, std::size_t beforeLine) {
  MemoryLines lines(data);
  std::string_view read;
  std::string expanded;
  // next must run first, since lineNumber is then that of the line just read.
  while (lines.next(read) && lines.lineNumber() < beforeLine) {
    const std::string_view line = loose::tabsExpanded(read, expanded);
    if (loose::labelLineOf(line, loose::Wording::Words).field != loose::Field::NoLabel) {
      continue;
    }
    const std::string_view text = withoutMarks(loose::trimmedBlanks(line));
    std::size_t letters = 0;
    for (const char c : text) {
      letters += isAsciiLetter(c) ? 1 : 0;
    }
    // Passes over ruled lines and scraps like "v1.2", which has one letter.
    if (letters >= 2) {
      return std::string(text);
    }
  }
  return {};
}

}  // namespace wadroll

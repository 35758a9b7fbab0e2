#include "reading/addon/read_addon.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "reading/addon/claims.h"
#include "reading/addon/map_sections.h"
#include "reading/charset/text_decoding.h"
#include "reading/loose/template_lines.h"
#include "text/ascii.h"
#include "text/memory_lines.h"

namespace wadroll {
namespace {

using loose::Field;
using loose::kFieldCount;

// How far a field's value runs past its label line. Authors fill the template's fields in two
// ways, and the lines after a label line mean different things after each:
enum class Reach : std::uint8_t {
  // A short answer (a title, a file name, a date, the author's name, Yes or No, a map number,
  // a count): it goes on only over lines indented under it, as a long title wrapped into the
  // value column or one author a line. A line at the margin right under an answer is the next
  // thing in the file: in real files a label of their own that the template does not name
  // ("Primary Graphics Artist :", "Contact :", "Maps Replaced:", "Tools Used:"), a heading such
  // as "* Play Information *", or free text after the template.
  Answer,
  // A text (credits, misc. author info, other files, bugs, ...): its lines may also start at the
  // margin, where many authors go on without indenting ("-Paint Shop Pro by Jasc" under
  // "Editor(s) used :"), unless such a line reads as a label of the author's own ("Unknown
  // Bugs:   None" under "Known Bugs:", "Compilers used : qbsp3" under "Known Bugs :"). It runs
  // on across blank lines over indented lines, as credits in groups do, but a line at the
  // margin after a blank line begins something else: in real files the next section of the
  // readme ("== Copyright / Permissions ==" after "Known Bugs").
  Text,
  // The description: a text whose paragraphs may also start at the margin after a blank line.
  // Of the 74 descriptions in a corpus of real files, 33 go on after a blank line, 4 of them
  // with paragraphs at the margin (a story under a one-line summary); a description ends at
  // the next label, ruler or heading, which every one of them has right after its text.
  Description,
};

constexpr Reach reachOf(Field field) {
  switch (field) {
    case Field::Description:
      return Reach::Description;
    case Field::OtherFiles:
    case Field::AuthorInfo:
    case Field::Credits:
    case Field::OtherStyles:
    case Field::FilesRequired:
    case Field::Editors:
    case Field::Bugs:
    case Field::Permissions:
    case Field::MayNotRunWith:
    case Field::TestedWith:
    case Field::WhereToGet:
      return Reach::Text;
    default:
      return Reach::Answer;
  }
}

constexpr auto kReaches = [] {
  std::array<Reach, kFieldCount> reaches{};
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    reaches[i] = reachOf(static_cast<Field>(i));
  }
  return reaches;
}();

constexpr loose::Wording kWording = loose::Wording::Words;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kCtrlZ = '\x1A';

bool isIndented(std::string_view line) {
  return !line.empty() && line[0] == ' ';
}

// A section heading at the margin, which no value runs into: "* What is included *",
// "*FEATURES*", "== Copyright / Permissions ====", "[Credits]". A ruler of three marks or more
// is the loose reading's own end of a value already.
bool isHeading(std::string_view text) {
  if (text.size() < 2) {
    return false;
  }
  const char first = text.front();
  const char last = text.back();
  if (first == '[') {
    return last == ']';
  }
  return first == last &&
         (first == '*' || first == '=' || first == '-' || first == '#' || first == '~');
}

// How the file's own labels are written, from those read so far: where their colons stand, and
// whether they set the colon apart ("Title     : x", "Title ..: x") or write it as in a
// sentence ("Title: x").
struct LabelShape {
  static constexpr std::size_t kColumns = 64;
  std::array<bool, kColumns> colonAt{};
  std::size_t setApart = 0;
  std::size_t tight = 0;
};

bool setsColonApart(std::string_view line, std::size_t colon) {
  return (colon > 0 && (line[colon - 1] == ' ' || line[colon - 1] == '.')) ||
         line.substr(colon + 1).starts_with("  ");
}

void addToShape(LabelShape& shape, std::string_view line, std::size_t colon) {
  if (colon < LabelShape::kColumns) {
    shape.colonAt[colon] = true;
  }
  ++(setsColonApart(line, colon) ? shape.setApart : shape.tight);
}

// A line at the margin that has the shape of a label, known or not, and so ends the value above
// it: a few words and a colon, set apart from its value as the template sets its own ("Tools
// Used:     DETH 4.24", "Compilers used : qbsp3", "Music ......: x"), or lined up with the
// file's own labels' colons, or, in a file whose labels are written as in a sentence ("Title:
// x"), a short label of capitalised words ("Playtesters: John, ..."). A colon right after a
// word in a file whose labels set theirs apart ("Note: it floods.") stays text, as do "http:"
// and a time.
bool readsAsLabel(std::string_view line, const LabelShape& shape) {
  constexpr std::size_t kMostWords = 4;
  constexpr std::size_t kLongestLabel = 40;
  if (isIndented(line)) {
    return false;
  }
  const std::size_t colon = line.find(':');
  if (colon == 0 || colon > kLongestLabel || colon == std::string_view::npos ||
      !isAsciiLetter(line[0])) {
    return false;
  }
  const std::string_view after = line.substr(colon + 1);
  if (after.starts_with("//") || (!after.empty() && isAsciiDigit(after[0]))) {
    return false;
  }
  std::size_t words = 0;
  bool inWord = false;
  for (const char c : loose::trimmedBlanks(line.substr(0, colon))) {
    if (c == ' ') {
      inWord = false;
    } else if (isAsciiLetter(c) || isAsciiDigit(c)) {
      words += inWord ? 0 : 1;
      inWord = true;
    } else if (c != '.' && c != '(' && c != ')' && c != '/' && c != '-' && c != '\'' && c != '#' &&
               c != '&') {
      return false;
    }
  }
  const bool capitalised = line[0] >= 'A' && line[0] <= 'Z';
  if (words == 0 || words > kMostWords) {
    return false;
  }
  if (setsColonApart(line, colon)) {
    return !loose::trimmedBlanks(after).empty() || line[colon - 1] == ' ' || line[colon - 1] == '.';
  }
  if (colon >= 8 && colon < LabelShape::kColumns && shape.colonAt[colon]) {
    return true;
  }
  return shape.tight > shape.setApart && capitalised && words <= 3;
}

// The value being read: which field, how far it reaches, and the blank lines that wait to be
// added before its next line.
struct OpenValue {
  std::size_t field = kFieldCount;  // kFieldCount: none
  Reach reach = Reach::Answer;
  bool empty = true;           // no text yet
  std::size_t blankLines = 0;  // seen since its last line

  bool isOpen() const { return field != kFieldCount; }
  // A text whose label line holds none starts after the blank lines that follow; an answer
  // without one stays unanswered.
  bool awaitsText() const { return empty && reach != Reach::Answer; }
};

// Whether a line that the loose reading lets carry a value on carries this one; `text` is what
// it adds.
bool carriesOn(const OpenValue& open, std::string_view line, std::string_view text,
               const LabelShape& shape) {
  if (isIndented(line)) {
    return true;
  }
  if (open.reach == Reach::Answer || isHeading(text) || readsAsLabel(line, shape)) {
    return false;
  }
  if (open.blankLines > 0 && !open.awaitsText()) {
    // A line at the margin after a paragraph: more of a description unless it heads a section
    // of its own ("A few words :"); after another text, the next section.
    return open.reach == Reach::Description && !text.ends_with(':');
  }
  return true;
}

// Whether a value says anything: a letter or a digit, and not "N/A" ("not applicable"), which
// is no answer where "None" is one.
bool answers(std::string_view value) {
  std::string letters;
  for (const char c : value) {
    if (isAsciiLetter(c) || isAsciiDigit(c) || static_cast<unsigned char>(c) >= 0x80) {
      letters += asciiLower(c);
    }
  }
  return !letters.empty() && !(letters == "na" && value.find('/') != std::string_view::npos);
}

// The data of a file without a byte-order mark and without what follows a Ctrl-Z.
std::string_view dataOf(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) {
    bytes.remove_prefix(kByteOrderMark.size());
  }
  return bytes.substr(0, bytes.find(kCtrlZ));
}

// Appends `raw` as UTF-8 line by line, so that code page 437 does not turn the LF that parts
// the lines into the symbol a DOS screen shows for it.
void appendDecoded(std::string& out, std::string_view raw, TextEncoding encoding) {
  out.reserve(raw.size());
  for (;;) {
    const std::size_t lineEnd = raw.find('\n');
    appendAsUtf8(out, raw.substr(0, lineEnd), encoding);
    if (lineEnd == std::string_view::npos) {
      return;
    }
    out.push_back('\n');
    raw.remove_prefix(lineEnd + 1);
  }
}

std::string decoded(std::string_view raw, TextEncoding encoding) {
  std::string out;
  if (encoding == TextEncoding::Utf8) {
    out.assign(raw);
  } else {
    appendDecoded(out, raw, encoding);
  }
  return out;
}

// A megawad's text in per-map sections: each map's title and author, and the template's first
// Title or Author, when it stands in a map's section, that map's rather than the add-on's. The
// add-on's name then comes from the banner above the sections, and its author and address are
// none.
void readMapSections(AddOn& addOn, std::string_view data,
                     const std::array<std::size_t, kFieldCount>& lineOf) {
  const MapSections sections = mapSectionsOf(data);
  if (sections.levels.empty()) {
    return;
  }
  for (const Level& level : sections.levels) {
    addOn.levels.push_back({level.map, decoded(level.title, addOn.charset),
                            decoded(level.author, addOn.charset)});
    if (!level.map.empty() &&
        std::ranges::find(addOn.mapsClaimed, level.map) == addOn.mapsClaimed.end()) {
      addOn.mapsClaimed.push_back(level.map);
    }
  }
  const auto mapsOwn = [&](Field field) {
    const std::size_t line = lineOf[loose::indexOf(field)];
    return line != 0 && std::ranges::find(sections.mapLabelLines, line) !=
                            sections.mapLabelLines.end();
  };
  if (addOn.field(Field::Title).empty() || mapsOwn(Field::Title)) {
    addOn.field(Field::Title) = decoded(bannerTitleOf(data, sections.firstLine), addOn.charset);
  }
  if (mapsOwn(Field::Author)) {
    // The map's author, and the address beside it, are not the add-on's.
    addOn.field(Field::Author).clear();
    addOn.field(Field::Email).clear();
  }
}

}  // namespace

AddOn readAddOn(std::string_view bytes) {
  AddOn addOn;
  // Every value's raw bytes, one after the other: a value is read whole before the next starts.
  std::string raw;
  raw.reserve(bytes.size() / 2);
  std::array<std::size_t, kFieldCount> begins{};
  std::array<std::size_t, kFieldCount> ends{};
  std::array<bool, kFieldCount> found{};
  std::array<std::size_t, kFieldCount> lineOf{};  // where each value's label stands, from 1
  std::vector<std::string> laterMapValues;
  OpenValue open;
  LabelShape shape;
  std::string expanded;

  const auto close = [&] {
    if (open.isOpen()) {
      ends[open.field] = raw.size();
      if (!answers(std::string_view(raw).substr(begins[open.field]))) {
        // "** Credits **" over labels of their own, "Build Time : ..", "Credits : -": a later
        // label of the field may still give it.
        found[open.field] = false;
        raw.resize(begins[open.field]);
        ends[open.field] = begins[open.field];
      }
      open = {};
    }
  };

  const std::string_view data = dataOf(bytes);
  MemoryLines lines(data);
  std::string_view read;
  while (lines.next(read)) {
    const std::string_view line = loose::tabsExpanded(read, expanded);
    // A label line ends any value; asked first, so that the line is not looked up twice.
    const loose::LabelLine label = loose::labelLineOf(line, kWording);
    if (open.isOpen() && open.reach == Reach::Text && open.blankLines == 0 && !open.empty &&
        static_cast<std::size_t>(label.field) == open.field) {
      // Another label of the same text right under it ("Additional credits : Ann" then
      // "Playtesters: Bob"): one more line of it, label and all.
      raw.push_back('\n');
      raw.append(loose::trimmedBlanks(line));
      continue;
    }
    if (label.field == Field::NoLabel && !isIndented(line)) {
      // "===== Description =====" and the paragraphs under it: a label of its own.
      if (const Field heading = loose::fieldOfHeading(line); heading != Field::NoLabel) {
        close();
        const auto field = static_cast<std::size_t>(heading);
        if (!found[field]) {
          found[field] = true;
          ++addOn.labelsFound;
          begins[field] = raw.size();
          open = {.field = field, .reach = kReaches[field]};
        }
        continue;
      }
    }
    if (open.isOpen() && label.field == Field::NoLabel) {
      std::string_view text;
      const bool mayCarry = loose::continuationText(line, text, kWording);
      const bool ruler = !mayCarry && loose::isRuler(loose::trimmedBlanks(line), kWording);
      if (ruler && open.awaitsText()) {
        // "Description:", a rule under it, and the text under the rule.
        continue;
      }
      if (ruler && open.reach == Reach::Description && isIndented(line)) {
        // A rule inside a description's own column parts its paragraphs.
        ++open.blankLines;
        continue;
      }
      if (mayCarry && !isIndented(line) && loose::startsALabel(text)) {
        // "Other files by" above "Team Future : ...": a label that wraps ends the value.
        MemoryLines ahead = lines;
        std::string_view nextLine;
        std::string nextExpanded;
        if (ahead.next(nextLine) &&
            loose::labelLineOf(loose::tabsExpanded(nextLine, nextExpanded), kWording).field !=
                Field::NoLabel) {
          close();
          continue;
        }
      }
      if (!mayCarry && loose::trimmedBlanks(line).empty()) {
        if (open.reach == Reach::Answer) {
          close();
        } else {
          ++open.blankLines;
        }
        continue;
      }
      if (mayCarry && carriesOn(open, line, text, shape)) {
        if (text.empty()) {
          // "                        :" alone: a blank line of the value.
          ++open.blankLines;
        } else {
          if (!open.empty) {
            raw.append(open.blankLines + 1, '\n');
          }
          raw.append(text);
          open.empty = false;
          open.blankLines = 0;
        }
        continue;
      }
    }
    close();
    const auto field = static_cast<std::size_t>(label.field);
    if (field < kFieldCount && found[field]) {
      if (label.field == Field::Map) {
        // Every map's own "Map #" line in a file of per-map sections, or "Levels : 9" above
        // "Map # : E1M1-E1M9": each claims maps.
        laterMapValues.emplace_back(label.valueIn(line));
      }
      continue;
    }
    if (field >= kFieldCount) {
      continue;
    }
    found[field] = true;
    lineOf[field] = lines.lineNumber();
    ++addOn.labelsFound;
    addToShape(shape, line, label.colon);
    const std::string_view value = label.valueIn(line);
    begins[field] = raw.size();
    raw.append(value);
    open = {.field = field, .reach = kReaches[field], .empty = value.empty()};
  }
  close();

  const auto rawValue = [&](std::size_t field) {
    return std::string_view(raw).substr(begins[field], ends[field] - begins[field]);
  };
  // The file's set, from all of its text: its values may be ASCII where its banner or credits
  // are not.
  addOn.charset = chooseEncoding(dataOf(bytes));
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (addOn.charset == TextEncoding::Utf8) {
      // Chosen only when every value is valid UTF-8, which stays as it is.
      addOn.fields[i].assign(rawValue(i));
    } else if (!rawValue(i).empty()) {
      appendDecoded(addOn.fields[i], rawValue(i), addOn.charset);
    }
  }
  addOn.field(Field::Email) = authorsAddress(addOn.field(Field::Email),
                                             addOn.field(Field::AuthorInfo),
                                             addOn.field(Field::Author));
  const std::string& game = addOn.field(Field::Game);
  addOn.iwad = game.empty() ? iwadOfMapsIn(data) : iwadOfGame(game);
  if (addOn.iwad == "other" && !iwadOfMapsIn(data).empty()) {
    // A Game field of no game we know ("QUAKE, DUH."): the maps the text names tell it.
    addOn.iwad = iwadOfMapsIn(data);
  }
  addOn.mapsClaimed = mapsClaimedIn(addOn.field(Field::Map), addOn.iwad);
  for (const std::string& value : laterMapValues) {
    for (std::string& map : mapsClaimedIn(value, addOn.iwad)) {
      if (std::ranges::find(addOn.mapsClaimed, map) == addOn.mapsClaimed.end()) {
        addOn.mapsClaimed.push_back(std::move(map));
      }
    }
  }
  readMapSections(addOn, data, lineOf);
  return addOn;
}

bool readsAsTemplate(const AddOn& addOn) {
  return addOn.labelsFound >= 2;
}

}  // namespace wadroll

#include "classic/listing/lint.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <utility>

#include "reading/loose/template_lines.h"
#include "text/ascii.h"
#include "text/memory_lines.h"
#include "text/text_reader.h"

namespace wadroll {
namespace {

constexpr char kEndMark = '\x1a';  // Ctrl-Z: the data of a disk file ends at the first one

// A line as the line reader hands it out (zero bytes dropped), and as the loose reading sees it,
// copied out of the data so that it outlives the cut that found it. The loose grammar sees no
// more of a line than the line reader would hand out, so that a line of many tabs cannot make
// its expansion many times the size of the file.
struct Line {
  std::size_t number = 0;  // from 1
  std::string text;
  std::string expanded;
};

std::string_view expandedOf(std::string_view text, std::string& store) {
  return loose::tabsExpanded(text.substr(0, std::min(text.size(), kLongestLine + 1)), store);
}

// U+FFFD, which appendAsUtf8 gives for a byte that is no character.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The length of the UTF-8 character `text` starts with, or 0 when it starts with none.
std::size_t utf8Length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return length <= text.size() && isValidUtf8(text.substr(0, length)) ? length : 0;
}

char32_t codePointOf(std::string_view character) {
  const auto byte = [&](std::size_t k) { return static_cast<char32_t>(character[k] & 0x3F); };
  const auto lead = static_cast<unsigned char>(character[0]);
  switch (character.size()) {
    case 2:
      return (char32_t{lead} & 0x1F) << 6 | byte(1);
    case 3:
      return (char32_t{lead} & 0x0F) << 12 | byte(1) << 6 | byte(2);
    case 4:
      return (char32_t{lead} & 0x07) << 18 | byte(1) << 12 | byte(2) << 6 | byte(3);
    default:
      return lead;
  }
}

// The characters that act on a line rather than stand in it: the C1 controls (U+009B starts an
// escape sequence on some terminals, U+0085 ends a line for some tools), the line and paragraph
// separators, and the marks that make text run right to left, which would reorder the rest of
// a report line around them.
bool isHiddenControl(char32_t point) {
  return (point >= 0x80 && point < 0xA0) || point == 0x061C || point == 0x200E || point == 0x200F ||
         (point >= 0x2028 && point <= 0x202E) || (point >= 0x2066 && point <= 0x2069);
}

// Line and column, from 1, of byte `offset` of `data`.
std::pair<std::size_t, std::size_t> positionOf(std::string_view data, std::size_t offset) {
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (data[i] == '\n' || (data[i] == '\r' && (i + 1 >= data.size() || data[i + 1] != '\n'))) {
      ++line;
      lineStart = i + 1;
    }
  }
  return {line, offset - lineStart + 1};
}

std::string_view trimmed(std::string_view text, std::string_view blanks = " ") {
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// What the classic reading shows of a description line: from column 27, or the whole of a
// shorter line; blanks and tabs around it do not count.
std::string_view classicDescriptionText(std::string_view text) {
  return trimmed(text.size() < ValueColumn ? text : text.substr(ValueColumn - 1), " \t");
}

// What the classic reading keeps of a description line, byte for byte: from column 27, or the
// whole of a shorter line, which ends the description.
std::string_view classicSlotText(std::string_view text) {
  return text.size() < ValueColumn ? text : text.substr(ValueColumn - 1);
}

std::string_view withoutTrailingBlanks(std::string_view text, std::string_view blanks = " ") {
  const auto last = text.find_last_not_of(blanks);
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// "2 blanks", "a tab", "3 blanks and tabs": the white space at the end of a value that the
// classic reading keeps and the loose one trims.
std::string trailingBlanksPhrase(std::string_view blanks) {
  const bool tabs = blanks.find('\t') != std::string_view::npos;
  const bool spaces = blanks.find(' ') != std::string_view::npos;
  const std::string count = std::to_string(blanks.size());
  if (tabs && spaces) {
    return count + " blanks and tabs";
  }
  const std::string_view one = tabs ? "tab" : "blank";
  return blanks.size() == 1 ? "a " + std::string(one) : count + " " + std::string(one) + "s";
}

bool isLetterOrDigit(char c) {
  return isAsciiLetter(c) || isAsciiDigit(c);
}

// A value in a message: quoted, shown as reportText shows it, and cut after kMostQuoted bytes
// of the file (not inside a UTF-8 character), so that a report line stays readable whatever the
// file holds.
constexpr std::size_t kMostQuoted = 80;
std::string quoted(std::string_view text, TextEncoding encoding) {
  if (text.empty()) {
    return "nothing";
  }
  std::size_t cut = std::min(text.size(), kMostQuoted);
  if (encoding == TextEncoding::Utf8) {
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
      --cut;
    }
  }
  return "\"" + reportText(text.substr(0, cut), encoding, true) +
         (cut < text.size() ? "...\"" : "\"");
}

// The byte of `text` (from 0) that stands in column `expandedAt` (from 0) once tabs are
// expanded.
std::size_t byteOfColumn(std::string_view text, std::size_t expandedAt) {
  std::size_t column = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (column >= expandedAt) {
      return i;
    }
    column += text[i] == '\t' ? loose::kTabStop - column % loose::kTabStop : 1;
  }
  return text.size();
}

// Where a text that starts in column `expandedAt` of the expanded line stands in the line:
// its byte (from 1), and how a message says so when that is not column 27.
struct Placement {
  std::size_t column = 1;
  std::string phrase;  // empty for column 27
};

Placement placementOf(const Line& line, std::size_t expandedAt, std::string_view what) {
  const std::size_t byte = byteOfColumn(line.text, expandedAt);
  Placement placement{byte + 1, {}};
  const bool tabs = line.text.find('\t') < byte;
  if (tabs) {
    placement.phrase =
        std::string(what) + " starts in byte " + std::to_string(byte + 1) +
        (expandedAt + 1 == ValueColumn
             ? std::string(" (column 27 only once tabs are expanded)")
             : " (column " + std::to_string(expandedAt + 1) + " once tabs are expanded)");
  } else if (byte + 1 != ValueColumn) {
    placement.phrase = std::string(what) + " starts in column " + std::to_string(byte + 1);
  }
  return placement;
}

enum class Shape { Text, Flag, Description };

struct FieldRule {
  std::string_view name;  // the usual label, for a field no line holds
  std::string_view what;  // as a message names it
  std::string_view key;   // the classic reading's
  loose::Field field;     // the loose reading's
  Shape shape;
  std::string WadEntry::*member;  // the text, or the flags that hold `flag`
  std::string_view flag;
};

constexpr FieldRule kRules[] = {
    {"Title", "the title", "title", loose::Field::Title, Shape::Text, &WadEntry::title, ""},
    {"File name", "the file name", "filen", loose::Field::FileName, Shape::Text,
     &WadEntry::fileName, ""},
    {"Episode", "the episode", "episo", loose::Field::Map, Shape::Text, &WadEntry::episode, ""},
    {"Single player", "the single player answer", "singl", loose::Field::SinglePlayer, Shape::Flag,
     &WadEntry::playModes, "S "},
    {"Cooperative", "the cooperative answer", "coope", loose::Field::Cooperative, Shape::Flag,
     &WadEntry::playModes, "C "},
    {"Deathmatch", "the deathmatch answer", "death", loose::Field::Deathmatch, Shape::Flag,
     &WadEntry::playModes, "D "},
    {"New sounds", "the new sounds answer", "new s", loose::Field::Sounds, Shape::Flag,
     &WadEntry::newContent, "NS "},
    {"New graphics", "the new graphics answer", "new g", loose::Field::Graphics, Shape::Flag,
     &WadEntry::newContent, "NG "},
    {"New music", "the new music answer", "new m", loose::Field::Music, Shape::Flag,
     &WadEntry::newContent, "NM "},
    {"Description", "the description", "descr", loose::Field::Description, Shape::Description,
     nullptr, ""},
};

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::size_t kRuleCount = std::size(kRules);

// Whether the classic reading takes `text` for `key`: its first five bytes, A to Z folded, are
// the key.
bool startsWithKey(std::string_view text, std::string_view key) {
  return text.size() >= KeyLength && std::equal(key.begin(), key.end(), text.begin(),
                                                [](char k, char c) { return k == asciiLower(c); });
}

// Where a line lies in the data: its number (0 for none) and its first byte.
struct Spot {
  std::size_t number = 0;
  std::size_t start = 0;
  bool found() const { return number != 0; }
};

// The label of a line as its author wrote it: the text before the colon, marks and blanks off.
std::string labelOf(std::string_view expanded, std::size_t colon) {
  std::string_view label = expanded.substr(0, colon);
  label.remove_prefix(std::min(label.find_first_not_of('*'), label.size()));
  return std::string(trimmed(label));
}

// An answer that says yes or no in so many words: its first word is yes, y, no, n, none, nope,
// not or nothing. The template's own "Yes/No" is no answer.
bool isPlainAnswer(std::string_view value) {
  std::string word;
  for (const char c : value) {
    if (!isAsciiLetter(c)) {
      break;
    }
    word.push_back(asciiLower(c));
  }
  if (word == "yes" && value.size() > 3 && value[3] == '/') {
    return false;
  }
  constexpr std::string_view kPlain[] = {"yes", "y", "no", "n", "none", "nope", "not", "nothing"};
  return std::find(std::begin(kPlain), std::end(kPlain), word) != std::end(kPlain);
}

std::string_view yesOrNo(bool on) {
  return on ? "yes" : "no";
}

class Linter {
 public:
  Linter(std::string_view bytes, const FileReadings& readings, HighBytesNote describeHighBytes)
      : describeHighBytes_(describeHighBytes),
        bytes_(bytes),
        dataEnd_(std::min(bytes.find(kEndMark), bytes.size())),
        data_(bytes.substr(0, dataEnd_)),
        readings_(readings) {}

  std::vector<LintFinding> findings() && {
    survey();
    lookAtBytes();
    if (readings_.classicFailure) {
      lookAtClassicFailure(*readings_.classicFailure);
    }
    if (readings_.looseFailure) {
      lookAtLooseFailure(*readings_.looseFailure);
    }
    if (!readings_.classicFailure && !readings_.looseFailure) {
      for (std::size_t r = 0; r < kRuleCount; ++r) {
        const std::size_t before = found_.size();
        lookAtField(kRules[r], classicSpots_[r], looseSpots_[r]);
        if (found_.size() == before && kRules[r].shape == Shape::Description) {
          lookAtListedDescription(kRules[r], classicSpots_[r], looseSpots_[r]);
        }
      }
    }
    std::stable_sort(found_.begin(), found_.end(), [](const auto& a, const auto& b) {
      return std::pair(a.line, a.column) < std::pair(b.line, b.column);
    });
    return std::move(found_);
  }

 private:
  void add(std::size_t line, std::size_t column, LintKind kind, std::string field,
           std::string message) {
    found_.push_back({line, column, kind, std::move(field), std::move(message)});
  }

  std::string quote(std::string_view text) const { return quoted(text, encoding_); }

  // One pass over the lines, keeping none of them: the first line that each reading takes for
  // each field, the lines too long for the line reader, how many lines there are, and what
  // their bytes say of the character set they were written in.
  void survey() {
    MemoryLines lines(data_);
    std::string store;
    EncodingEvidence evidence;
    std::string_view text;
    while (lines.next(text)) {
      const Spot here{lines.lineNumber(), lines.lineStart()};
      if (text.size() > kLongestLine) {
        longLine_ = true;
        add(here.number, kLongestLine + 1, LintKind::LongLine, "Text",
            "this line holds " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(kLongestLine) +
                " a line may hold; a reading that gets to it fails with \"Illegal function "
                "call\" (error 5), which ends a listing");
      }
      addEvidence(evidence, text);
      const loose::Field field = loose::labelLineOf(expandedOf(text, store)).field;
      for (std::size_t r = 0; r < kRuleCount; ++r) {
        if (!classicSpots_[r].found() && startsWithKey(text, kRules[r].key)) {
          classicSpots_[r] = here;
        }
        if (!looseSpots_[r].found() && field == kRules[r].field) {
          looseSpots_[r] = here;
        }
      }
    }
    lineCount_ = lines.lineNumber();
    encoding_ = chosenEncoding(evidence);
  }

  // The line at `spot`, cut again from the data.
  Line lineAt(Spot spot) const {
    MemoryLines lines(data_, spot.start, spot.number - 1);
    std::string_view text;
    lines.next(text);
    Line line{spot.number, std::string(text), {}};
    std::string store;
    line.expanded = expandedOf(line.text, store);
    return line;
  }

  void lookAtBytes() {
    std::size_t zeros = 0;
    std::size_t firstZero = kNone;
    std::size_t high = 0;
    std::size_t firstHigh = kNone;
    for (std::size_t i = 0; i < data_.size(); ++i) {
      const auto byte = static_cast<unsigned char>(data_[i]);
      if (byte == 0 && zeros++ == 0) {
        firstZero = i;
      } else if (byte > 127 && high++ == 0) {
        firstHigh = i;
      }
    }
    if (high > 0) {
      const auto [line, column] = positionOf(bytes_, firstHigh);
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(data_[firstHigh]));
      add(line, column, LintKind::HighBytes, "Text",
          std::to_string(high) + (high == 1 ? " byte" : " bytes") + " above 127, the first here (" +
              hex + "), which a listing copies unchanged; " + describeHighBytes_(data_, readings_));
    }
    if (zeros > 0) {
      const auto [line, column] = positionOf(bytes_, firstZero);
      add(line, column, LintKind::ZeroBytes, "Text",
          std::to_string(zeros) + (zeros == 1 ? " zero byte" : " zero bytes") +
              ", the first here; the classic reading drops them");
    }
    if (dataEnd_ < bytes_.size() &&
        bytes_.find_first_not_of("\x1a\r\n", dataEnd_) != std::string_view::npos) {
      const auto [line, column] = positionOf(bytes_, dataEnd_);
      const std::size_t after = bytes_.size() - dataEnd_ - 1;
      add(line, column, LintKind::EarlyEnd, "Text",
          "a Ctrl-Z (byte 26) ends the file here for both readings; the " + std::to_string(after) +
              (after == 1 ? " byte" : " bytes") + " after it are never read");
    }
  }

  static std::string failureText(ErrorNumber number) {
    return "fails with \"" + std::string(errorMessage(number)) + "\" (error " +
           std::to_string(static_cast<int>(number)) + ")";
  }

  void lookAtClassicFailure(ErrorNumber number) {
    if (number == ErrorNumber::IllegalFunctionCall && longLine_) {
      return;  // the long line says it
    }
    const std::string failure =
        "the classic reading " + failureText(number) + ", which ends a listing";
    if (number != ErrorNumber::InputPastEndOfFile) {
      add(1, 1, LintKind::ClassicFails, "File", failure);
    } else if (!classicSpots_[kRuleCount - 1].found()) {
      add(1, 1, LintKind::ClassicFails, "File", "the file holds no line; " + failure);
    } else {
      add(lineCount_, 1, LintKind::ClassicFails, "Description",
          "the description runs into the end of the file; " + failure +
              "; an empty line after the description mends this");
    }
  }

  // The loose reading fails only on a line too long, which says so; whatever else stopped it
  // stopped the look at the fields too, and is said here.
  void lookAtLooseFailure(ErrorNumber number) {
    if (number == ErrorNumber::IllegalFunctionCall && longLine_) {
      return;
    }
    add(1, 1, LintKind::Unreadable, "File",
        "the loose reading " + failureText(number) + ", which ends a /TIDY listing");
  }

  void lookAtField(const FieldRule& rule, Spot classicSpot, Spot looseSpot) {
    const WadEntry& classic = readings_.classic;
    const WadEntry& loose = readings_.loose;
    if (!classicSpot.found() && !looseSpot.found()) {
      add(1, 1, LintKind::Missing, std::string(rule.name),
          "neither reading finds " + std::string(rule.what));
      return;
    }
    std::string field(rule.name);
    Line looseLine;
    std::string_view looseValue;
    std::size_t looseValueAt = 0;  // its column in the expanded line, from 0
    if (looseSpot.found()) {
      looseLine = lineAt(looseSpot);
      const std::string_view expanded = looseLine.expanded;
      const loose::LabelLine label = loose::labelLineOf(expanded);
      field = reportText(labelOf(expanded, label.colon), encoding_);
      looseValue = label.valueIn(expanded);
      looseValueAt = looseValue.empty() ? expanded.size() : looseValue.data() - expanded.data();
    }

    // The two readings' outcomes, as the listing would show them.
    std::string classicShows;
    std::string looseShows;
    // What the classic reading shows for a field whose label it never sees.
    std::string_view classicDefault = "shows nothing";
    bool same = false;
    if (rule.shape == Shape::Flag) {
      const bool classicOn = (classic.*rule.member).find(rule.flag) != std::string::npos;
      const bool looseOn = (loose.*rule.member).find(rule.flag) != std::string::npos;
      if (looseSpot.found() && !looseValue.empty() && !isPlainAnswer(looseValue)) {
        const Placement at = placementOf(looseLine, looseValueAt, "the answer");
        add(looseSpot.number, at.column, LintKind::UnclearAnswer, field,
            quote(looseValue) + " is neither yes nor no; " +
                (classicOn == looseOn
                     ? "both readings count it as " + std::string(yesOrNo(looseOn))
                     : "the loose reading counts it as " + std::string(yesOrNo(looseOn)) +
                           ", the classic one as " + std::string(yesOrNo(classicOn))));
        return;
      }
      same = classicOn == looseOn;
      classicShows = "counts it as " + std::string(yesOrNo(classicOn));
      looseShows = yesOrNo(looseOn);
      classicDefault = "counts it as no";
    } else {
      const std::string_view classicKept = rule.shape == Shape::Text
                                               ? std::string_view(classic.*rule.member)
                                               : std::string_view(classic.description[0]);
      const std::string_view classicValue = withoutTrailingBlanks(classicKept);
      // A description whose label line holds no text starts on a later line; when both readings
      // take the same label line, the lines below it say what each takes of them. When they
      // take different lines, or only one of them finds the label, every line of the
      // description counts.
      const bool sameLabelLine = classicSpot.number == looseSpot.number;
      const std::string_view looseText = rule.shape == Shape::Text
                                             ? std::string_view(loose.*rule.member)
                                         : sameLabelLine ? looseValue
                                                         : std::string_view(loose.description[0]);
      same = classicKept == looseText && (rule.shape == Shape::Text || sameLabelLine ||
                                          classic.description == loose.description);
      // The listing keeps the blanks and tabs after a value, which the loose reading trims.
      const std::string_view blanksKept =
          classicKept.substr(withoutTrailingBlanks(classicKept, " \t").size());
      if (!same && classicSpot.found() && looseSpot.found() && !blanksKept.empty() &&
          withoutTrailingBlanks(classicKept, " \t") == looseText) {
        add(classicSpot.number, ValueColumn + classicKept.size() - blanksKept.size(),
            LintKind::Differs, field,
            "the value ends in " + trailingBlanksPhrase(blanksKept) +
                " that the classic reading keeps, " + quote(classicKept) +
                ", and the loose one trims");
        if (rule.shape == Shape::Description && sameLabelLine) {
          lookAtDescription(looseSpot, looseValue.empty());
        }
        return;
      }
      classicShows = "takes " + quote(classicValue);
      if (rule.shape == Shape::Description && !looseSpot.found() && classicValue.empty()) {
        // The label line gives nothing; what the classic reading takes below it is what the
        // listing shows.
        for (std::size_t slot = 1; slot < DescriptionSlots; ++slot) {
          if (!classic.description[slot].empty()) {
            classicShows = "takes nothing from it but " + quote(classic.description[slot]) +
                           " from line " + std::to_string(classicSpot.number + slot);
            break;
          }
        }
      }
      looseShows = quote(looseText);
      if (!same && !classicValue.empty() && looseText.size() > classicValue.size() &&
          looseText.ends_with(classicValue) &&
          isLetterOrDigit(looseText[looseText.size() - classicValue.size() - 1]) &&
          isLetterOrDigit(classicValue[0])) {
        classicShows += ", cut in the middle of a word";
      }
      if (rule.member == &WadEntry::episode) {
        classicDefault = "shows \"-\"";
      }
    }

    if (!same) {
      if (!classicSpot.found()) {
        const Placement at = placementOf(looseLine, looseValueAt, "the value");
        add(looseSpot.number, at.column, LintKind::LooseOnly, field,
            "only the loose reading finds " + std::string(rule.what) + " (" + looseShows +
                "); the classic reading never sees this label and " + std::string(classicDefault));
      } else if (!looseSpot.found()) {
        const Line classicLine = lineAt(classicSpot);
        add(classicSpot.number, 1, LintKind::ClassicOnly, std::string(rule.name),
            "the classic reading takes this line for " + std::string(rule.what) +
                " because it begins with \"" +
                reportText(std::string_view(classicLine.text).substr(0, KeyLength), encoding_,
                           true) +
                "\", and " + classicShows + "; the loose reading knows no such label here");
      } else {
        const Placement at = placementOf(looseLine, looseValueAt, "the value");
        std::string message = at.phrase.empty() ? "" : at.phrase + "; ";
        message += "the classic reading " + classicShows;
        if (classicSpot.number != looseSpot.number) {
          message += " from line " + std::to_string(classicSpot.number);
        }
        message += rule.shape == Shape::Flag ? ", the loose one as " : ", the loose one ";
        message += looseShows;
        add(looseSpot.number, at.column, LintKind::Differs, field, message);
      }
    }
    if (rule.shape == Shape::Description && classicSpot.number == looseSpot.number) {
      lookAtDescription(looseSpot, looseValue.empty());
    }
  }

  // The report calls a file clean only when the classic listing shows what a /TIDY listing
  // shows, byte for byte. The look at each field compares the two records' values exactly, but
  // the look at the description compares them line by line, and the two readings may fill the
  // listing's 20 lines from different lines of the file: where the look found nothing to say
  // and the listed descriptions still differ, this says so, at the label line.
  void lookAtListedDescription(const FieldRule& rule, Spot classicSpot, Spot looseSpot) {
    const WadEntry& classic = readings_.classic;
    const WadEntry& loose = readings_.loose;
    if (classic.description == loose.description) {
      return;
    }
    std::size_t slot = 0;
    while (classic.description[slot] == loose.description[slot]) {
      ++slot;
    }
    if (slot == 0 && classic.description[0].empty() && classicSpot.number == looseSpot.number) {
      add(looseSpot.number, 1, LintKind::Differs, fieldNameAt(rule, looseSpot),
          "the label line holds no text, so the classic reading lists the description from "
          "its second line on, after an empty first one, and the loose one lists " +
              quote(loose.description[0]) + " as its first");
      return;
    }
    const Spot at = looseSpot.found() ? looseSpot : classicSpot;
    add(at.number, 1, LintKind::Differs, fieldNameAt(rule, looseSpot),
        "the listings differ: the classic reading takes " + quote(classic.description[slot]) +
            " for line " + std::to_string(slot + 1) + " of the listed description, the loose one " +
            quote(loose.description[slot]));
  }

  // The field as the report names it: its label as the loose reading found it, or its usual
  // name.
  std::string fieldNameAt(const FieldRule& rule, Spot looseSpot) const {
    if (!looseSpot.found()) {
      return std::string(rule.name);
    }
    const Line line = lineAt(looseSpot);
    return reportText(labelOf(line.expanded, loose::labelLineOf(line.expanded).colon), encoding_);
  }

  // The lines after the description's label line, as each reading takes them: the few the
  // classic reading takes are kept, and of the loose reading's paragraph, which may go on for
  // ever, only where it starts and how long it is.
  void lookAtDescription(Spot label, bool textBelow) {
    // The classic reading takes every line from the next on, until a line shorter than 27
    // columns (which it keeps whole) or 20 lines in all.
    std::vector<Line> classicLines;
    bool classicTakes = true;
    // The loose reading's paragraph, with the blank lines before it when the label line held no
    // text; its lines past the 20th are not listed.
    std::size_t paragraphFirst = 0;  // its first line's number
    std::size_t paragraphSize = 0;
    bool paragraphGoesOn = true;
    MemoryLines lines(data_, label.start, label.number - 1);
    std::string_view text;
    lines.next(text);  // the label line
    std::string store;
    while ((classicTakes || paragraphGoesOn) && lines.next(text)) {
      const std::string_view expanded = expandedOf(text, store);
      if (classicTakes) {
        classicLines.push_back({lines.lineNumber(), std::string(text), std::string(expanded)});
        classicTakes = text.size() >= ValueColumn && classicLines.size() + 1 < DescriptionSlots;
      }
      if (paragraphGoesOn) {
        std::string_view continued;
        if (loose::continuationText(expanded, continued)) {
          paragraphFirst = paragraphSize++ == 0 ? lines.lineNumber() : paragraphFirst;
        } else if (!(textBelow && paragraphSize == 0 && trimmed(expanded).empty())) {
          paragraphGoesOn = false;
        }
      }
    }
    // One past the number of the classic reading's last line.
    const std::size_t classicEnd = label.number + 1 + classicLines.size();
    const auto classicLine = [&](std::size_t number) -> const Line& {
      return classicLines[number - label.number - 1];
    };
    const auto inParagraph = [&](std::size_t number) {
      return number >= paragraphFirst && number < paragraphFirst + paragraphSize;
    };

    const std::size_t firstSlot = textBelow ? 1 : 2;
    const std::size_t kept = std::min(paragraphSize, DescriptionSlots + 1 - firstSlot);
    if (paragraphSize > kept) {
      add(paragraphFirst + kept, 1, LintKind::DescriptionTooLong, "Description",
          "the description goes on for " + std::to_string(paragraphSize + firstSlot - 1) +
              " lines; a listing keeps 20, so lines " + std::to_string(paragraphFirst + kept) +
              " to " + std::to_string(paragraphFirst + paragraphSize - 1) + " are left out");
    }

    for (std::size_t k = 0; k < kept; ++k) {
      const std::size_t number = paragraphFirst + k;
      if (number >= classicEnd) {
        const Line& last = classicLine(classicEnd - 1);
        const std::string why =
            trimmed(last.expanded).empty()
                ? "this blank line ends the description for the classic reading"
            : last.text.size() < ValueColumn
                ? "this line is shorter than 27 columns, so the classic reading ends the "
                  "description with it"
                : "the classic reading ends the description here, after 20 lines";
        const std::size_t more = kept - k;
        add(last.number, 1, LintKind::DescriptionEndsEarly, "Description",
            why + "; the loose reading takes " + std::to_string(more) +
                (more == 1 ? " more line" : " more lines") + ", to line " +
                std::to_string(paragraphFirst + kept - 1));
        break;
      }
      const Line& line = classicLine(number);
      std::string_view taken;
      loose::continuationText(line.expanded, taken);
      const std::string_view classicKept = classicSlotText(line.text);
      const std::string_view classicText = classicDescriptionText(line.text);
      if (classicKept != taken) {
        const std::size_t expandedAt = taken.data() - line.expanded.data();
        const Placement at = placementOf(line, expandedAt, "the text");
        const std::string_view blanksKept =
            classicKept.substr(withoutTrailingBlanks(classicKept, " \t").size());
        if (at.phrase.empty() && !blanksKept.empty() &&
            withoutTrailingBlanks(classicKept, " \t") == taken) {
          add(number, line.text.size() - blanksKept.size() + 1, LintKind::DescriptionCut,
              "Description",
              "the text ends in " + trailingBlanksPhrase(blanksKept) +
                  " that the classic reading keeps, " + quote(classicKept) +
                  ", and the loose one trims");
          continue;
        }
        std::string message = at.phrase.empty() ? "" : at.phrase + "; ";
        if (classicText == taken) {
          // Only blanks or tabs at its ends, which the listing keeps.
          message +=
              "the classic reading takes " + quote(classicKept) + ", the loose one " + quote(taken);
        } else if (taken.size() > classicText.size() && taken.ends_with(classicText)) {
          message += "the classic reading drops " +
                     quote(taken.substr(0, taken.size() - classicText.size()));
        } else {
          message +=
              "the classic reading takes " + quote(classicText) + ", the loose one " + quote(taken);
        }
        add(number, at.column, LintKind::DescriptionCut, "Description", message);
      }
    }

    // Lines the classic reading takes that are no part of the paragraph, one finding for each
    // run of them.
    // Lines of blanks or tabs alone, which the listing shows as such, are one finding each.
    const auto overruns = [&](std::size_t number) {
      return !classicDescriptionText(classicLine(number).text).empty() && !inParagraph(number);
    };
    for (std::size_t i = label.number + 1; i < classicEnd;) {
      const std::string_view kept = classicSlotText(classicLine(i).text);
      if (!kept.empty() && !overruns(i) && !inParagraph(i)) {
        add(i, 1, LintKind::DescriptionOverrun, "Description",
            "the classic reading takes this line of blanks into the description, as " +
                quote(kept) + ", where an empty line would end it");
      }
      if (!overruns(i)) {
        ++i;
        continue;
      }
      std::size_t end = i + 1;
      while (end < classicEnd && overruns(end)) {
        ++end;
      }
      const std::string first = quote(classicDescriptionText(classicLine(i).text));
      add(i, 1, LintKind::DescriptionOverrun, "Description",
          (end == i + 1
               ? "the classic reading takes this line into the description, as " + first
               : "the classic reading takes lines " + std::to_string(i) + " to " +
                     std::to_string(end - 1) + " into the description, the first as " + first) +
              "; an empty line before " + (end == i + 1 ? "it" : "them") + " ends the description");
      i = end;
    }
  }

  HighBytesNote describeHighBytes_;
  std::string_view bytes_;
  std::size_t dataEnd_;
  std::string_view data_;  // the bytes before the first Ctrl-Z
  const FileReadings& readings_;
  std::array<Spot, kRuleCount> classicSpots_{};
  std::array<Spot, kRuleCount> looseSpots_{};
  std::size_t lineCount_ = 0;
  bool longLine_ = false;
  TextEncoding encoding_ = TextEncoding::Utf8;
  std::vector<LintFinding> found_;
};

}  // namespace

std::string_view lintKindName(LintKind kind) {
  switch (kind) {
    case LintKind::Differs:
      return "differs";
    case LintKind::LooseOnly:
      return "loose-only";
    case LintKind::ClassicOnly:
      return "classic-only";
    case LintKind::Missing:
      return "missing";
    case LintKind::UnclearAnswer:
      return "unclear-answer";
    case LintKind::DescriptionCut:
      return "description-cut";
    case LintKind::DescriptionEndsEarly:
      return "description-ends-early";
    case LintKind::DescriptionOverrun:
      return "description-overrun";
    case LintKind::DescriptionTooLong:
      return "description-too-long";
    case LintKind::HighBytes:
      return "high-bytes";
    case LintKind::ZeroBytes:
      return "zero-bytes";
    case LintKind::EarlyEnd:
      return "early-end";
    case LintKind::LongLine:
      return "long-line";
    case LintKind::ClassicFails:
      return "classic-fails";
    case LintKind::Unreadable:
      return "unreadable";
  }
  return "unknown";
}

std::vector<LintFinding> lintDescription(std::string_view bytes, const FileReadings& readings,
                                         HighBytesNote describeHighBytes) {
  return Linter(bytes, readings, describeHighBytes).findings();
}

std::string reportLine(std::string_view path, const LintFinding& finding) {
  return reportPath(path) + ":" + std::to_string(finding.line) + ":" +
         std::to_string(finding.column) + ": " + finding.field + ": " + finding.message + " [" +
         std::string(lintKindName(finding.kind)) + "]";
}

std::string reportText(std::string_view bytes, TextEncoding encoding, bool inQuotes) {
  std::string shown;
  shown.reserve(bytes.size());
  const auto escape = [&shown](std::string_view these) {
    for (const char c : these) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
      shown += hex;
    }
  };
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x20 || byte == 0x7F) {
      escape(bytes.substr(i++, 1));
    } else if (byte < 0x80) {
      if (inQuotes && (byte == '"' || byte == '\\')) {
        shown += '\\';
      }
      shown += static_cast<char>(byte);
      ++i;
    } else if (encoding == TextEncoding::Utf8) {
      const std::size_t length = utf8Length(bytes.substr(i));
      if (length == 0) {
        escape(bytes.substr(i++, 1));
      } else {
        const std::string_view character = bytes.substr(i, length);
        if (isHiddenControl(codePointOf(character))) {
          escape(character);
        } else {
          shown += character;
        }
        i += length;
      }
    } else {
      // Every byte above 127 is a character of code page 437; five are none of Windows-1252.
      const std::size_t before = shown.size();
      appendAsUtf8(shown, bytes.substr(i, 1), encoding);
      if (std::string_view(shown).substr(before) == kReplacementCharacter) {
        shown.resize(before);
        escape(bytes.substr(i, 1));
      }
      ++i;
    }
  }
  return shown;
}

std::string reportPath(std::string_view path) {
  return reportText(path, chooseEncoding(path));
}

std::string highBytesNote(std::string_view bytes, const FileReadings&) {
  return isValidUtf8(bytes) ? "they are valid UTF-8"
                            : "they are not valid UTF-8, so they are in a DOS or Windows "
                              "code page";
}

}  // namespace wadroll

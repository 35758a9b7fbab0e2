/*
 * Explains, with line and column, where two finished readings of one description file, the classic
 * and the loose, come apart. It does not run the readings; it takes their results, finds again the
 * lines each one used and words the difference. The data is cut at the first Ctrl-Z and split into
 * lines, the raw bytes are checked first, and then either the classic failure is reported or every
 * field is compared. Findings gather in one list that is sorted by position at the end. The
 * readings must come from the same bytes, or positions and messages will not fit.
 */
#include "listing/lint.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "loose/template_lines.h"
#include "textio/ascii.h"
#include "textio/text_reader.h"

namespace wadroll {
namespace {

constexpr char kEndMark = '\x1a';  // Ctrl-Z: the data of a disk file ends at the first one

// A line as the line reader hands it out (zero bytes dropped), and as the loose reading sees it.
struct Line {
  std::string text;
  std::string expandedStore;
  // May view one of the two strings above, so a Line must stay where it is once this is set.
  std::string_view expanded;
};

// The lines of `data` as the line reader cuts them: CR LF, a lone CR and a lone LF each end a
// line, and a line end after the last line makes no further one.
std::vector<Line> linesOf(std::string_view data) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < data.size()) {
    // Each round cuts one line: "a\r\n\nb" gives "a", an empty line and "b". When no line end is
    // left, `start` becomes data.size() + 1, which ends the loop without a further empty line.
    std::size_t end = data.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      end = data.size();
    }
    Line& line = lines.emplace_back();
    // Columns taken from `text` count the bytes that remain after the zero bytes are dropped,
    // unlike those of positionOf, which count every byte of the file.
    std::remove_copy(data.begin() + start, data.begin() + end, std::back_inserter(line.text), '\0');
    start = end + 1;
    if (end < data.size() && data[end] == '\r' && start < data.size() && data[start] == '\n') {
      ++start;
    }
  }
  // A second pass is needed because the vector moves its lines as it grows, and a short string
  // kept inside its object would change address under the view.
  for (Line& line : lines) {
    line.expanded = loose::tabsExpanded(line.text, line.expandedStore);
  }
  return lines;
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

// The result is a view into `text`, so it lives no longer than that; a text of blanks alone gives
// an empty view. Tabs count as blanks only where the caller passes them.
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
  // 26 bytes or fewer are taken whole; of 27 bytes only the last one is left, since substr counts
  // from 0.
  return trimmed(text.size() < ValueColumn ? text : text.substr(ValueColumn - 1), " \t");
}

// Leading blanks stay, so a classic value that begins with them still counts as different from the
// loose one.
std::string_view withoutTrailingBlanks(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

bool isLetterOrDigit(char c) {
  return isAsciiLetter(c) || isAsciiDigit(c);
}

// A value in a message: quoted, and cut after kMostQuoted bytes, so that a report line stays
// readable whatever the file holds.
constexpr std::size_t kMostQuoted = 80;
// An empty value becomes the bare word nothing, without quotes, to keep it apart from a value with
// that text. A text of 81 bytes shows its first 80 and three dots.
std::string quoted(std::string_view text) {
  if (text.empty()) {
    return "nothing";
  }
  return "\"" + std::string(text.substr(0, kMostQuoted)) +
         (text.size() > kMostQuoted ? "...\"" : "\"");
}

// The byte of `text` (from 0) that stands in column `expandedAt` (from 0) once tabs are
// expanded.
std::size_t byteOfColumn(std::string_view text, std::size_t expandedAt) {
  std::size_t column = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // In "Title\t\t\t: Hexen", with stops of 8, the tabs at bytes 5, 6 and 7 bring the column to
    // 8, 16 and 24, so column 24 is byte 8, the colon. A column inside the span of a tab gives the
    // byte after that tab, and one past the end gives the length.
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

// The column reported is the byte position in the line as stored, which is where an editor finds
// it and what the classic reading counts. For "Title\t\t\t: Hexen" the value stands in column 27
// of the expanded line but in byte 11, and the phrase says both.
Placement placementOf(const Line& line, std::size_t expandedAt, std::string_view what) {
  const std::size_t byte = byteOfColumn(line.text, expandedAt);
  Placement placement{byte + 1, {}};
  // Only a tab before the text shifts it. Without any tab, find gives npos, which is never less
  // than `byte`.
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

// Decides how lookAtField compares a field: as a string, by the presence of a flag, or through the
// description slots.
enum class Shape { Text, Flag, Description };

// One row ties together how both readings recognise a field and where WadEntry keeps it. `member`
// is null for the description, so the shape has to be tested before `member` is used on an entry.
struct FieldRule {
  std::string_view name;  // the usual label, for a field no line holds
  std::string_view what;  // as a message names it
  std::string_view key;   // the classic reading's
  loose::Field field;      // the loose reading's
  Shape shape;
  std::string WadEntry::*member;  // the text, or the flags that hold `flag`
  std::string_view flag;
};

// The keys must be lower case and KeyLength bytes long: classicLineOf folds only the line's side
// and checks the line's length against KeyLength before comparing. The order of the rows is also
// the order of findings that share a position.
constexpr FieldRule kRules[] = {
    {"Title", "the title", "title", loose::Field::Title, Shape::Text, &WadEntry::title, ""},
    {"File name", "the file name", "filen", loose::Field::FileName, Shape::Text, &WadEntry::fileName, ""},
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
    {"Description", "the description", "descr", loose::Field::Description, Shape::Description, nullptr,
     ""},
};

// Stands for "no such line" and "no such byte"; being the largest size_t, it cannot be an index
// into the data.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The first line that the classic reading takes for `key`: its first five bytes, A to Z folded,
// are the key.
std::size_t classicLineOf(const std::vector<Line>& lines, std::string_view key) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view text = lines[i].text;
    if (text.size() >= KeyLength && std::equal(key.begin(), key.end(), text.begin(),
                                               [](char k, char c) { return k == asciiLower(c); })) {
      return i;
    }
  }
  return kNone;
}

// Looks at the expanded line, because the loose reading finds its labels after tabs are expanded.
// As in classicLineOf, the first match counts and later lines with the same label are ignored.
std::size_t looseLineOf(const std::vector<Line>& lines, loose::Field field) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (loose::labelLineOf(lines[i].expanded).field == field) {
      return i;
    }
  }
  return kNone;
}

// The label of a line as its author wrote it: the text before the colon, marks and blanks off.
std::string labelOf(std::string_view expanded, std::size_t colon) {
  std::string_view label = expanded.substr(0, colon);
  // For a label made only of asterisks find_first_not_of gives npos, and min turns that into the
  // full length, so the label becomes empty.
  label.remove_prefix(std::min(label.find_first_not_of('*'), label.size()));
  return std::string(trimmed(label));
}

// An answer that says yes or no in so many words: its first word is yes, y, no, n, none, nope,
// not or nothing. The template's own "Yes/No" is no answer.
bool isPlainAnswer(std::string_view value) {
  std::string word;
  // The word ends at the first byte that is not a letter, so "No." and "yes (by me)" are plain
  // answers, while "Designed for" gives "designed" and is not. An empty value gives an empty word
  // and false; lookAtField tests for that case before it calls.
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

// Holds the state of one run over one file. The bytes and the readings are kept as a view and a
// reference, so both must outlive the object.
class Linter {
 public:
  Linter(std::string_view bytes, const FileReadings& readings, HighBytesNote describeHighBytes)
      : describeHighBytes_(describeHighBytes),
        bytes_(bytes),
        dataEnd_(std::min(bytes.find(kEndMark), bytes.size())),
        lines_(linesOf(bytes.substr(0, dataEnd_))),
        readings_(readings) {}

  // Can be called only on an rvalue, as it moves the list out and leaves the object used up.
  std::vector<LintFinding> findings() && {
    lookAtBytes();
    // A classic failure replaces the comparison of fields; the checks on the bytes are reported
    // either way.
    if (readings_.classicFailure) {
      lookAtClassicFailure(*readings_.classicFailure);
    } else {
      for (const FieldRule& rule : kRules) {
        lookAtField(rule);
      }
    }
    std::stable_sort(found_.begin(), found_.end(), [](const auto& a, const auto& b) {
      return std::pair(a.line, a.column) < std::pair(b.line, b.column);
    });
    return std::move(found_);
  }

 private:
  // Takes line and column counted from 1, so callers that hold an index into lines_ add 1 first.
  void add(std::size_t line, std::size_t column, LintKind kind, std::string field,
           std::string message) {
    found_.push_back({line, column, kind, std::move(field), std::move(message)});
  }

  void lookAtBytes() {
    const std::string_view data = bytes_.substr(0, dataEnd_);
    std::size_t zeros = 0;
    std::size_t firstZero = kNone;
    std::size_t high = 0;
    std::size_t firstHigh = kNone;
    for (std::size_t i = 0; i < data.size(); ++i) {
      const auto byte = static_cast<unsigned char>(data[i]);
      // The counter goes up inside the condition: each zero byte is counted, but only the first
      // sets firstZero. The branch below does the same for bytes above 127.
      if (byte == 0 && zeros++ == 0) {
        firstZero = i;
      } else if (byte > 127 && high++ == 0) {
        firstHigh = i;
      }
    }
    if (high > 0) {
      const auto [line, column] = positionOf(bytes_, firstHigh);
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(data[firstHigh]));
      add(line, column, LintKind::HighBytes, "Text",
          std::to_string(high) + (high == 1 ? " byte" : " bytes") + " above 127, the first here (" +
              hex + "), which a listing copies unchanged; " + describeHighBytes_(data, readings_));
    }
    if (zeros > 0) {
      const auto [line, column] = positionOf(bytes_, firstZero);
      add(line, column, LintKind::ZeroBytes, "Text",
          std::to_string(zeros) + (zeros == 1 ? " zero byte" : " zero bytes") +
              ", the first here; the classic reading drops them");
    }
    // A Ctrl-Z followed by nothing but more of them or line ends is ordinary padding and is not
    // reported. The count below leaves out the mark itself: with 5 bytes and the mark at offset 2,
    // 2 bytes follow.
    if (dataEnd_ < bytes_.size() &&
        bytes_.find_first_not_of("\x1a\r\n", dataEnd_) != std::string_view::npos) {
      const auto [line, column] = positionOf(bytes_, dataEnd_);
      const std::size_t after = bytes_.size() - dataEnd_ - 1;
      add(line, column, LintKind::EarlyEnd, "Text",
          "a Ctrl-Z (byte 26) ends the file here for both readings; the " + std::to_string(after) +
              (after == 1 ? " byte" : " bytes") + " after it are never read");
    }
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const std::size_t length = lines_[i].text.size();
      if (length > kLongestLine) {
        add(i + 1, kLongestLine + 1, LintKind::LongLine, "Text",
            "this line holds " + std::to_string(length) + " bytes, more than the " +
                std::to_string(kLongestLine) +
                " a line may hold; a reading that gets to it fails with \"Illegal function "
                "call\" (error 5), which ends a listing");
      }
    }
  }

  void lookAtClassicFailure(ErrorNumber number) {
    // lookAtBytes has already reported each line that is too long, with its position, so this
    // failure would only repeat it.
    if (number == ErrorNumber::IllegalFunctionCall &&
        std::any_of(lines_.begin(), lines_.end(),
                    [](const Line& line) { return line.text.size() > kLongestLine; })) {
      return;  // the long line says it
    }
    const std::string failure =
        "the classic reading fails with \"" + std::string(errorMessage(number)) + "\" (error " +
        std::to_string(static_cast<int>(number)) + "), which ends a listing";
    if (number != ErrorNumber::InputPastEndOfFile) {
      add(1, 1, LintKind::ClassicFails, "File", failure);
    } else if (classicLineOf(lines_, "descr") == kNone) {
      add(1, 1, LintKind::ClassicFails, "File", "the file holds no line; " + failure);
    } else {
      // A line with the key was found, so lines_ is not empty and its size is the number of the
      // last line.
      add(lines_.size(), 1, LintKind::ClassicFails, "Description",
          "the description runs into the end of the file; " + failure +
              "; an empty line after the description mends this");
    }
  }

  void lookAtField(const FieldRule& rule) {
    const WadEntry& classic = readings_.classic;
    const WadEntry& loose = readings_.loose;
    const std::size_t classicLine = classicLineOf(lines_, rule.key);
    const std::size_t looseLine = looseLineOf(lines_, rule.field);
    if (classicLine == kNone && looseLine == kNone) {
      add(1, 1, LintKind::Missing, std::string(rule.name),
          "neither reading finds " + std::string(rule.what));
      return;
    }
    std::string field(rule.name);
    std::string_view looseValue;
    std::size_t looseValueAt = 0;  // its column in the expanded line, from 0
    if (looseLine != kNone) {
      const std::string_view expanded = lines_[looseLine].expanded;
      const loose::LabelLine label = loose::labelLineOf(expanded);
      field = labelOf(expanded, label.colon);
      looseValue = label.valueIn(expanded);
      // The value is a view into the expanded line, so the distance between the two pointers is
      // its column. An empty value is placed at the end of the line instead.
      looseValueAt = looseValue.empty() ? expanded.size() : looseValue.data() - expanded.data();
    }

    // The two readings' outcomes, as the listing would show them.
    std::string classicShows;
    std::string looseShows;
    // What the classic reading shows for a field whose label it never sees.
    std::string_view classicDefault = "shows nothing";
    bool same = false;
    if (rule.shape == Shape::Flag) {
      // Each flag is looked for only in its own string. Over both strings joined, "S " would also
      // be found inside "NS ".
      const bool classicOn = (classic.*rule.member).find(rule.flag) != std::string::npos;
      const bool looseOn = (loose.*rule.member).find(rule.flag) != std::string::npos;
      // An unclear answer is reported even when both readings agree on it, and it takes the place
      // of the Differs finding, whose facts its message already gives.
      if (looseLine != kNone && !looseValue.empty() && !isPlainAnswer(looseValue)) {
        const Placement at = placementOf(lines_[looseLine], looseValueAt, "the answer");
        add(looseLine + 1, at.column, LintKind::UnclearAnswer, field,
            quoted(looseValue) + " is neither yes nor no; " +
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
      const std::string_view classicValue =
          withoutTrailingBlanks(rule.shape == Shape::Text ? std::string_view(classic.*rule.member)
                                                          : classic.description[0]);
      // A description whose label line holds no text starts on a later line; when both readings
      // take the same label line, the lines below it say what each takes of them.
      const std::string_view looseText =
          rule.shape == Shape::Text  ? std::string_view(loose.*rule.member)
          : classicLine == looseLine ? looseValue
                                     : std::string_view(loose.description[0]);
      // The loose value comes trimmed, so without cutting the trailing blanks off the classic one
      // every padded line would be reported.
      same = classicValue == looseText;
      classicShows = "takes " + quoted(classicValue);
      looseShows = quoted(looseText);
      // With the loose text "Castle Keep" and the classic "stle Keep", the sizes 11 and 9 point at
      // byte 1, an "a" next to an "s", so a word was cut. With "Keep" the byte before it is a
      // blank and nothing is added. The size test keeps the index from going below zero.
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

    // Equal outcomes are not reported even if only one reading found the label: an answer of no,
    // for example, matches the classic default.
    if (!same) {
      if (classicLine == kNone) {
        const Placement at = placementOf(lines_[looseLine], looseValueAt, "the value");
        add(looseLine + 1, at.column, LintKind::LooseOnly, field,
            "only the loose reading finds " + std::string(rule.what) + " (" + looseShows +
                "); the classic reading never sees this label and " + std::string(classicDefault));
      } else if (looseLine == kNone) {
        add(classicLine + 1, 1, LintKind::ClassicOnly, std::string(rule.name),
            "the classic reading takes this line for " + std::string(rule.what) +
                " because it begins with \"" + lines_[classicLine].text.substr(0, KeyLength) +
                "\", and " + classicShows + "; the loose reading knows no such label here");
      } else {
        const Placement at = placementOf(lines_[looseLine], looseValueAt, "the value");
        std::string message = at.phrase.empty() ? "" : at.phrase + "; ";
        message += "the classic reading " + classicShows;
        if (classicLine != looseLine) {
          message += " from line " + std::to_string(classicLine + 1);
        }
        message += rule.shape == Shape::Flag ? ", the loose one as " : ", the loose one ";
        message += looseShows;
        add(looseLine + 1, at.column, LintKind::Differs, field, message);
      }
    }
    // At least one line was found by now, so equal values mean a real, shared label line. From
    // different lines the two descriptions could not be compared line by line.
    if (rule.shape == Shape::Description && classicLine == looseLine) {
      lookAtDescription(looseLine, looseValue.empty());
    }
  }

  // The lines after the description's label line, as each reading takes them.
  void lookAtDescription(std::size_t labelLine, bool textBelow) {
    // The classic reading takes every line from the next on, until a line shorter than 27
    // columns (which it keeps whole) or 20 lines in all.
    std::size_t classicEnd = labelLine + 1;  // one past its last line
    // The label line counts as one of the 20, so at most 19 lines follow. The index moves on
    // before the length is tested, which keeps the short line that ends the block inside it.
    while (classicEnd < lines_.size() && classicEnd - labelLine < DescriptionSlots) {
      if (lines_[classicEnd++].text.size() < ValueColumn) {
        break;
      }
    }
    // The loose reading's paragraph, with the blank lines before it when the label line held no
    // text; its lines past the 20th are not listed.
    struct Taken {
      std::size_t line;
      std::string_view text;
    };
    std::vector<Taken> paragraph;
    for (std::size_t i = labelLine + 1; i < lines_.size(); ++i) {
      std::string_view text;
      if (loose::continuationText(lines_[i].expanded, text)) {
        paragraph.push_back({i, text});
      } else if (!(textBelow && paragraph.empty() && trimmed(lines_[i].expanded).empty())) {
        break;
      }
    }
    // Text on the label line takes slot 1 and leaves 19 for the paragraph; without it the
    // paragraph has all 20. With such text and 25 lines below, 19 are kept and the message speaks
    // of 26 lines.
    const std::size_t firstSlot = textBelow ? 1 : 2;
    const std::size_t kept = std::min(paragraph.size(), DescriptionSlots + 1 - firstSlot);
    if (paragraph.size() > kept) {
      add(paragraph[kept].line + 1, 1, LintKind::DescriptionTooLong, "Description",
          "the description goes on for " + std::to_string(paragraph.size() + firstSlot - 1) +
              " lines; a listing keeps 20, so lines " + std::to_string(paragraph[kept].line + 1) +
              " to " + std::to_string(paragraph.back().line + 1) + " are left out");
    }

    for (std::size_t k = 0; k < kept; ++k) {
      const Taken& taken = paragraph[k];
      // The paragraph is in line order, so once one of its lines lies past the classic block all
      // later ones do too; one finding covers them, placed on the last line the classic reading
      // took.
      if (taken.line >= classicEnd) {
        const std::size_t last = classicEnd - 1;
        const std::string_view text = lines_[last].text;
        const std::string why =
            trimmed(lines_[last].expanded).empty()
                ? "this blank line ends the description for the classic reading"
            : text.size() < ValueColumn
                ? "this line is shorter than 27 columns, so the classic reading ends the "
                  "description with it"
                : "the classic reading ends the description here, after 20 lines";
        const std::size_t more = kept - k;
        add(last + 1, 1, LintKind::DescriptionEndsEarly, "Description",
            why + "; the loose reading takes " + std::to_string(more) +
                (more == 1 ? " more line" : " more lines") + ", to line " +
                std::to_string(paragraph[kept - 1].line + 1));
        break;
      }
      const std::string_view classicText = classicDescriptionText(lines_[taken.line].text);
      if (classicText != taken.text) {
        // Relies on continuationText giving a view into the expanded line it was passed.
        const std::size_t expandedAt = taken.text.data() - lines_[taken.line].expanded.data();
        const Placement at = placementOf(lines_[taken.line], expandedAt, "the text");
        std::string message = at.phrase.empty() ? "" : at.phrase + "; ";
        // An empty classic text passes this test as well, and the whole loose text is then quoted
        // as dropped.
        if (taken.text.size() > classicText.size() && taken.text.ends_with(classicText)) {
          message += "the classic reading drops " +
                     quoted(taken.text.substr(0, taken.text.size() - classicText.size()));
        } else {
          message += "the classic reading takes " + quoted(classicText) + ", the loose one " +
                     quoted(taken.text);
        }
        add(taken.line + 1, at.column, LintKind::DescriptionCut, "Description", message);
      }
    }

    // Lines the classic reading takes that are no part of the paragraph, one finding for each
    // run of them.
    for (std::size_t i = labelLine + 1; i < classicEnd;) {
      // A line overruns when the classic reading gets some text from it and the paragraph does not
      // hold it. Blank lines therefore break a run and are not reported themselves.
      const auto overruns = [&](std::size_t at) {
        return !classicDescriptionText(lines_[at].text).empty() &&
               std::none_of(paragraph.begin(), paragraph.end(),
                            [at](const Taken& taken) { return taken.line == at; });
      };
      if (!overruns(i)) {
        ++i;
        continue;
      }
      std::size_t end = i + 1;
      while (end < classicEnd && overruns(end)) {
        ++end;
      }
      const std::string first = quoted(classicDescriptionText(lines_[i].text));
      add(i + 1, 1, LintKind::DescriptionOverrun, "Description",
          (end == i + 1
               ? "the classic reading takes this line into the description, as " + first
               : "the classic reading takes lines " + std::to_string(i + 1) + " to " +
                     std::to_string(end) + " into the description, the first as " + first) +
              "; an empty line before " + (end == i + 1 ? "it" : "them") + " ends the description");
      i = end;
    }
  }

  HighBytesNote describeHighBytes_;
  std::string_view bytes_;
  // Must stay declared before lines_, because members are initialized in this order and lines_ is
  // built from the bytes up to here.
  std::size_t dataEnd_;
  std::vector<Line> lines_;
  const FileReadings& readings_;
  std::vector<LintFinding> found_;
};

// The lead byte gives the length of a sequence and each byte after it must have the form 10xxxxxx.
// C3 A9 passes; in C4 C4 the second byte is no continuation, so it fails. Plain ASCII and empty
// input pass.
bool isValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x06 ? 2
                         : (lead >> 4) == 0x0E ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    // C0 and C1 could only begin overlong forms, and leads above F4 lie past U+10FFFF. The length
    // test comes before the loop, so a sequence cut off at the end is refused and not read beyond
    // the data.
    if (length == 0 || lead == 0xC0 || lead == 0xC1 || lead > 0xF4 || i + length > bytes.size()) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) {
        return false;
      }
    }
    i += length;
  }
  return true;
}

}  // namespace

std::string_view lintKindName(LintKind kind) {
  // There is no default case, so a compiler can warn when a new kind lacks its name here; the
  // final return serves values outside the enumeration.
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
  // The Linter is a temporary that lives until the end of this statement, so `bytes` and
  // `readings` need to stay valid only during the call.
  return Linter(bytes, readings, describeHighBytes).findings();
}

// The form is path:line:column: field: message [kind], which lets tools that understand compiler
// messages jump to the place.
std::string reportLine(std::string_view path, const LintFinding& finding) {
  return std::string(path) + ":" + std::to_string(finding.line) + ":" +
         std::to_string(finding.column) + ": " + finding.field + ": " + finding.message + " [" +
         std::string(lintKindName(finding.kind)) + "]";
}

// Supplies the end of the HighBytes message. Text without a byte above 127 would pass as UTF-8
// too, but the linter asks only after it has found such a byte. The readings are not used here.
std::string highBytesNote(std::string_view bytes, const FileReadings&) {
  return isValidUtf8(bytes) ? "they are valid UTF-8"
                            : "they are not valid UTF-8, so they are in a DOS or Windows "
                              "code page";
}

}  // namespace wadroll

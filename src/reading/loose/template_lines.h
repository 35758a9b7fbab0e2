// The template's labelled lines as the loose reading sees them: which field a label names, in
// the wordings of real releases from the first template of 1994 to the one in use today, where
// its value starts, and which of the lines after it carry the value on. Every reader that takes
// the template by its labels rather than its columns reads lines through these rules, so that
// they agree line by line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace wadroll::loose {

// The fields of the template in use today, in its own order.
enum class Field : std::uint8_t {
  Title,
  FileName,
  Engine,   // the engine or source port needed ("Advanced engine needed")
  Purpose,  // "Primary purpose"
  ReleaseDate,
  Author,
  Email,
  Homepage,
  OtherFiles,  // other files by the author
  AuthorInfo,  // misc. author info
  Description,
  Credits,  // additional credits
  Game,
  Map,  // the map or episode number, under any of its wordings
  SinglePlayer,
  Cooperative,
  Deathmatch,
  OtherStyles,  // other game styles
  Difficulty,
  NewLevels,
  Sounds,
  Music,
  Graphics,
  Dehacked,
  Demos,
  FilesRequired,  // other files required
  Base,
  BuildTime,
  Editors,
  Bugs,
  MayNotRunWith,
  TestedWith,
  Permissions,  // copyright and permissions
  WhereToGet,
  // A label of the template that fills no field: its line only ends the value above it.
  OtherLabel,
  NoLabel,
};

inline constexpr std::size_t kFieldCount = static_cast<std::size_t>(Field::OtherLabel);

constexpr std::size_t indexOf(Field field) {
  return static_cast<std::size_t>(field);
}

inline constexpr std::size_t kTabStop = 8;

// How a label is told. Exact: by the wordings of the table as written, letter case aside, as the
// classic form's /TIDY and /LINT read them, so that their output never moves. Words: by its
// words, as the modern form reads every file: letter case, blanks, punctuation, plurals, "(s)"
// and "#" aside, so that "E-Mail", "Email Address(es)", "Levels Replaced" and "Level#" are all
// the labels they mean.
enum class Wording : std::uint8_t { Exact, Words };

// A label's words: lower case, a mark between letters dropped ("e-mail" is "email"), every other
// mark a break between words, "(s)" and "(es)" dropped, each word made singular ("addresses" is
// "address", "bugs" "bug"), one blank between words.
std::string labelWords(std::string_view label);

// The field a label names, or NoLabel: first by its wording, then, read by its words, by the
// words of every wording the table holds.
Field fieldOfLabel(std::string_view label, Wording wording);

struct LabelLine {
  Field field = Field::NoLabel;
  std::size_t colon = 0;
  // The text after the colon, blanks trimmed.
  std::string_view valueIn(std::string_view line) const;
};

// `line` with every tab replaced by the blanks up to the next tab stop; the line itself when it
// holds no tab. The other functions here take lines with their tabs expanded.
std::string_view tabsExpanded(std::string_view line, std::string& expanded);

// What a line is to the template. A label starts in the first column (an indented "Music:"
// belongs to the text above it), may carry a leading "*" mark and ends at the first colon;
// a label that no table names still marks a template line when blanks pad it out to its colon.
// Read by its words, a label may also be padded out by dots ("Title.......: x").
LabelLine labelLineOf(std::string_view line, Wording wording = Wording::Exact);

// The text a line after a label line adds to its value, or false when the line ends the value:
// an empty or blank line, a template line, a ruler. Continuation lines that repeat the colon of
// the labels above them ("                        : more text") give the text after it. Read
// by words, a colon is a repeated one only under the labels' colons or before a blank, so that
// ":P." at the margin stays text, and a rule of marks and blanks ("_ ____ _ _ _") is a ruler.
bool continuationText(std::string_view line, std::string_view& text,
                      Wording wording = Wording::Exact);

// The same, with `label` set to labelLineOf(line): a reader that takes the line for a label line
// once it has ended the value above looks at it only once.
bool continuationText(std::string_view line, std::string_view& text, LabelLine& label,
                      Wording wording = Wording::Exact);

// Whether a line at the margin is the first part of a label that wraps onto the next line
// ("Other files by" above "Team Future : ..."): no colon, and its words begin a wording of the
// tables, read by words.
bool startsALabel(std::string_view line);

// The field a ruler names by the words inside it ("===== Description =====", "-- Credits --",
// "* Copyright / Permissions *"),
// read by words; NoLabel for a ruler of marks alone or of other words.
Field fieldOfHeading(std::string_view line);

// A line drawn across the file to part its sections: "=====", "-----", box drawing; read by
// words, also a rule of such marks parted by blanks, but not words between marks ("*** PLAY ON
// HMP ***").
bool isRuler(std::string_view text, Wording wording = Wording::Exact);

// `text` without the blanks at its two ends.
std::string_view trimmedBlanks(std::string_view text);

}  // namespace wadroll::loose

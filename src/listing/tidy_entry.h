// extractTidyEntry: reads a description file the way people fill in the template today, for
// /TIDY: tabs expanded, labels looked up in a table of the wordings in use, values taken from
// after the colon, and a description that ends where its paragraph ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "listing/wad_entry.h"
#include "textio/file_table.h"

namespace wadroll {

// Fills `entry` afresh from the file that `entryPath` names, read on kDescriptionChannel. Only
// a file that cannot be opened or read fails, with the file layer's RunError; a file without
// the template, an empty one included, gives the defaults.
void extractTidyEntry(FileTable& files, std::string_view entryPath, WadEntry& entry);

// The answer rules, open to tests. A play mode is on for a value that begins with y or Y or
// with "Designed for", the template's strongest yes; "Yes/No", the empty template's
// placeholder, is no answer.
bool isYesAnswer(std::string_view value);
// New content is there for a yes answer, or for a value that says what is new ("new SFX for
// the bosses", "Some"): anything but an empty value, a no word (No, None, Nope, Not, Nothing,
// N/A) or a mark without letters or digits ("-", a ditto mark).
bool namesNewContent(std::string_view value);

// How the loose reading sees one line, open to other readers of the template that must agree
// with it line by line (the /LINT report).
namespace tidy {

// The fields of an entry in the loose reading's own order, and what else a label may be.
enum Field : unsigned {
  kTitle,
  kFileName,
  kEpisode,
  kSinglePlayer,
  kCooperative,
  kDeathmatch,
  kNewSounds,
  kNewGraphics,
  kNewMusic,
  kDescription,
  kFieldCount,
  // A label of the template that fills no field: its line only ends a description.
  kOtherLabel = kFieldCount,
  kNoLabel,
};

inline constexpr std::size_t kTabStop = 8;

struct LabelLine {
  Field field = kNoLabel;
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
LabelLine labelLineOf(std::string_view line);

// The text a description line adds, or false when the line ends the description: an empty or
// blank line, a template line, a ruler. Continuation lines that repeat the colon of the labels
// above them ("                        : more text") give the text after it.
bool descriptionText(std::string_view line, std::string_view& text);

}  // namespace tidy

}  // namespace wadroll

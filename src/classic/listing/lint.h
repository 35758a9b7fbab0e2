// lintDescription: what the classic column-27 reading of one description file gets wrong, line
// by line, found by setting its record beside the loose reading's and looking at the lines both
// took their values from. It works on the file's bytes, so that it sees what the line reader
// hides: zero bytes, a Ctrl-Z before the end, the line ends themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reading/charset/text_decoding.h"
#include "classic/listing/wad_entry.h"
#include "platform/run_error.h"

namespace wadroll {

// The kinds of problem, each shown by its tag at the end of a report line.
enum class LintKind : std::uint8_t {
  Differs,         // both readings find the field and the listing would differ
  LooseOnly,       // only the loose reading finds the field
  ClassicOnly,     // only the classic reading finds it, in a line of another purpose
  Missing,         // neither reading finds the field
  UnclearAnswer,   // a yes/no answer that is neither
  DescriptionCut,  // the classic reading drops the start of a description line, or keeps blanks
                   // around it
  DescriptionEndsEarly,
  DescriptionOverrun,  // the classic reading takes a line after the description into it
  DescriptionTooLong,  // more lines than a listing keeps
  HighBytes,
  ZeroBytes,
  EarlyEnd,  // a Ctrl-Z before the end of the file
  LongLine,
  ClassicFails,  // the classic reading raises a failure, which would end a listing
  Unreadable,    // the file cannot be read at all (the run reports it, not this component)
};

// "differs", "loose-only", ...: the tag a report line ends with, "[differs]".
std::string_view lintKindName(LintKind kind);

struct LintFinding {
  std::size_t line = 1;    // from 1
  std::size_t column = 1;  // a byte of the line, from 1
  LintKind kind = LintKind::Differs;
  // The label as the file writes it, or the field's usual name; the label and the file's text
  // that the message quotes are shown as reportText shows them.
  std::string field;
  std::string message;
  friend bool operator==(const LintFinding&, const LintFinding&) = default;
};

// What the two readings made of the file: each one's record, or the failure it raised. The
// loose reading fails only where a line is too long for the line reader ("Illegal function
// call"); a file it cannot open or read is no file to look at.
struct FileReadings {
  const WadEntry& loose;
  const WadEntry& classic;
  std::optional<ErrorNumber> classicFailure;
  std::optional<ErrorNumber> looseFailure = std::nullopt;
};

// What the report says of a file's bytes above 127, given all the bytes the readings see and
// what the readings made of them.
using HighBytesNote = std::string (*)(std::string_view bytes, const FileReadings& readings);

// The note of this component: whether the bytes are valid UTF-8. It says no more than the
// bytes themselves do; a run that can choose a code page for the file passes a note that names
// it instead (runLint's `describeHighBytes`).
std::string highBytesNote(std::string_view bytes, const FileReadings& readings);

// The findings for a file of `bytes`, in the order of their lines and columns; none for a clean
// file.
std::vector<LintFinding> lintDescription(std::string_view bytes, const FileReadings& readings,
                                         HighBytesNote describeHighBytes = highBytesNote);

// "PATH:LINE:COLUMN: FIELD: MESSAGE [TAG]", the form compilers use. The path is shown as
// reportPath shows it; the field and the message are the finding's, shown already.
std::string reportLine(std::string_view path, const LintFinding& finding);

// Text of a file or of a list line as the report shows it, read in `encoding`: valid UTF-8 with
// no control character in it, so that the report stays one line per finding on a terminal, in an
// editor and in any tool that splits text into lines. Each control byte (below 32, and 127) and
// each byte that is no character in `encoding` becomes \xNN; so do the bytes of a C1 control, a
// line or paragraph separator and the marks that reorder text from right to left, in UTF-8.
// Inside quotes a `"` becomes \" and a backslash \\, so that the quotes cannot be ended early.
std::string reportText(std::string_view bytes, TextEncoding encoding, bool inQuotes = false);

// A path from a list line as the report shows it: reportText in the character set its own bytes
// suggest (UTF-8 when they are valid UTF-8).
std::string reportPath(std::string_view path);

}  // namespace wadroll

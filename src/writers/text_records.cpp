/*
 * Builds the plain text of one add-on in block_ and hands it to the sink in a single put: the
 * path, the archive's facts if it has any, then the fields that hold a value. Each entry goes
 * through appendField, which sets a short value beside its label and a value of several lines
 * below it.
 */
#include "writers/text_records.h"

#include <string_view>

#include "writers/field_names.h"
#include "writers/shown_text.h"

namespace wadroll {
namespace {

// One column for every one-line value: the longest label, its colon and a blank.
constexpr std::size_t kValueColumn = std::string_view("Where to get the file: ").size();
constexpr std::string_view kIndent = "    ";

void appendField(std::string& out, std::string_view label, std::string_view value,
                 LineFeeds lineFeeds = LineFeeds::Kept) {
  const std::string shown = shownText(value, Bidi::Shown, lineFeeds);
  out += label;
  out += ':';
  if (shown.find('\n') == std::string::npos) {
    // "Path" gets 18 blanks, so its value starts at column 23. A label may have at most 22
    // characters, or this unsigned subtraction wraps.
    out.append(kValueColumn - label.size() - 1, ' ');
    out += shown;
    out += '\n';
    return;
  }
  out += '\n';
  std::string_view rest = shown;
  while (true) {
    const std::size_t end = rest.find('\n');
    out += kIndent;
    out += rest.substr(0, end);
    out += '\n';
    // The last line has no line feed behind it; substr has then already taken all that was left.
    if (end == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(end + 1);
  }
}

}  // namespace

void TextRecordWriter::write(const AddOn& addOn) {
  block_.clear();
  // The blank line goes before each record but the first, so none trails the last.
  if (!first_) {
    block_ += '\n';
  }
  first_ = false;
  appendField(block_, "Path", addOn.path, LineFeeds::Shown);
  const ArchiveFacts& archive = addOn.archive;
  if (!archive.path.empty()) {
    if (archive.path != addOn.path) {
      appendField(block_, "Archive", archive.path, LineFeeds::Shown);
    }
    appendField(block_, "Archive size", std::to_string(archive.size) + " bytes");
    if (!archive.member.empty()) {
      appendField(block_, "Read from", archive.member, LineFeeds::Shown);
    }
    for (const MemberList& list : memberListsOf(archive)) {
      if (list.names.empty()) {
        continue;
      }
      // One name a line; a line feed inside a name is shown, not taken as the next one.
      std::string names;
      for (const std::string& name : list.names) {
        names += names.empty() ? "" : "\n";
        names += shownText(name, Bidi::Shown, LineFeeds::Shown);
      }
      appendField(block_, list.label, names);
    }
  }
  for (const FieldName& name : fieldNames()) {
    const std::string& value = addOn.field(name.field);
    if (!value.empty()) {
      appendField(block_, name.label, value);
    }
  }
  sink_.put(block_);
}

}  // namespace wadroll

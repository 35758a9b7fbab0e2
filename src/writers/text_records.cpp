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
  out += label;
  out += ':';
  // Showing the text adds no line feed and keeps each of a value's own where they are kept, so
  // the value's lines are its shown text's lines, and each is shown straight into the block.
  if (lineFeeds == LineFeeds::Shown || value.find('\n') == std::string_view::npos) {
    out.append(kValueColumn - label.size() - 1, ' ');
    appendShownText(out, value, Bidi::Shown, lineFeeds);
    out += '\n';
    return;
  }
  out += '\n';
  std::string_view rest = value;
  while (true) {
    const std::size_t end = rest.find('\n');
    out += kIndent;
    appendShownText(out, rest.substr(0, end));
    out += '\n';
    if (end == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(end + 1);
  }
}

}  // namespace

void TextRecordWriter::write(const AddOn& addOn) {
  block_.clear();
  if (!first_) {
    block_ += '\n';
  }
  first_ = false;
  appendField(block_, "Path", addOn.path, LineFeeds::Shown);
  for (const FieldName& name : fieldNames()) {
    const std::string& value = addOn.field(name.field);
    if (!value.empty()) {
      appendField(block_, name.label, value);
    }
  }
  sink_.put(block_);
}

}  // namespace wadroll

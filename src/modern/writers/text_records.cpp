/*
 * Turns one add-on into a block of labelled lines and hands the blocks to the sink. render builds
 * a block in a fixed order through appendField and changes nothing in the writer. writeRendered
 * adds the empty line between blocks and remembers whether one has gone out, so blocks must reach
 * it in output order.
 */
#include "modern/writers/text_records.h"

#include <algorithm>
#include <string_view>

#include "modern/writers/archive_facts.h"
#include "modern/writers/field_names.h"
#include "modern/writers/map_ranges.h"
#include "modern/writers/shown_text.h"

namespace wadroll {
namespace {

constexpr std::string_view kPathLabel = "Path";
constexpr std::string_view kIndent = "    ";

// One column for every one-line value: the longest label, its colon and a blank.
std::size_t valueColumn() {
  static const std::size_t column = [] {
    // Starts from the path's label, which is added to those of fieldNames(). With "Where to get
    // the file" (21 bytes) as the longest, the column is 23.
    std::size_t longest = kPathLabel.size();
    for (const FieldName& name : fieldNames()) {
      longest = std::max(longest, name.label.size());
    }
    return longest + 2;
  }();
  return column;
}

void appendField(std::string& out, std::string_view label, std::string_view value,
                 LineFeeds lineFeeds = LineFeeds::Kept) {
  out += label;
  out += ':';
  // A line feed byte is always the character: no UTF-8 sequence holds one.
  if (lineFeeds == LineFeeds::Shown || value.find('\n') == std::string_view::npos) {
    // For "Path" this is 23 - 4 - 1 = 18 blanks. The subtraction is unsigned, so a label must be
    // shorter than the column, also one that valueColumn does not measure.
    out.append(valueColumn() - label.size() - 1, ' ');
    appendShownText(out, value, {.lineFeeds = lineFeeds});
    out += '\n';
    return;
  }
  out += '\n';
  while (true) {
    // Without a further line feed, `end` is npos and substr takes the rest. A value that ends in a
    // line feed thus gives a last line of the indent alone.
    const std::size_t end = value.find('\n');
    out += kIndent;
    appendShownText(out, value.substr(0, end));
    out += '\n';
    if (end == std::string_view::npos) {
      break;
    }
    value.remove_prefix(end + 1);
  }
}

}  // namespace

std::string TextRecordWriter::render(const AddOn& addOn) const {
  std::string block;
  // The path is written even when empty, and on one line whatever bytes it holds, so each block
  // opens the same way.
  appendField(block, kPathLabel, addOn.path, LineFeeds::Shown);
  for (const ShownFact& fact : archiveFactsOf(addOn)) {
    appendField(block, fact.label, fact.value);
  }
  if (!addOn.wad.empty()) {
    appendField(block, kWadLabel, addOn.wad, LineFeeds::Shown);
  }
  if (!addOn.wadMaps.empty()) {
    appendField(block, kWadMapsLabel, mapRanges(addOn.wadMaps));
  }
  for (const FieldName& name : fieldNames()) {
    const std::string& value = addOn.field(name.field);
    if (!value.empty()) {
      appendField(block, name.label, value);
    }
  }
  if (const std::string released = releasedOf(addOn); !released.empty()) {
    appendField(block, kReleasedLabel, released);
  }
  if (!addOn.iwad.empty()) {
    appendField(block, kIwadLabel, addOn.iwad);
  }
  if (!addOn.mapsClaimed.empty()) {
    appendField(block, kMapsClaimedLabel, mapRanges(addOn.mapsClaimed));
  }
  if (!addOn.levels.empty()) {
    appendField(block, kLevelsLabel, levelLines(addOn.levels));
  }
  return block;
}

void TextRecordWriter::writeRendered(std::string_view rendered) {
  // An empty line between two blocks, in the same piece as the block after it.
  if (first_) {
    first_ = false;
    sink_.put(rendered);
    return;
  }
  // Assigning rather than making a new string reuses the capacity of earlier records.
  piece_.assign(1, '\n');
  piece_.append(rendered);
  sink_.put(piece_);
}

}  // namespace wadroll

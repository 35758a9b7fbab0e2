/*
 * Turns add-ons into CSV rows. begin puts the header into the sink, render builds one row as a
 * string without touching the sink, and writeRendered passes such a row on. Header and rows are
 * built separately, so a column added, moved or removed in begin needs the same change in render.
 * Free text goes through appendCsvField, which repairs and quotes it.
 */
#include "writers/csv_records.h"

#include "writers/field_names.h"
#include "writers/shown_text.h"

namespace wadroll {
namespace {

// The separator stands only between names, so an empty list gives an empty cell.
std::string joined(const std::vector<std::string>& names, char between) {
  std::string out;
  for (std::size_t at = 0; at < names.size(); ++at) {
    if (at > 0) {
      out += between;
    }
    out += names[at];
  }
  return out;
}

// Whether `text` holds a byte that needs the field quoted, and whether it is all ASCII: one
// pass of plain comparisons, which the compiler does many bytes at a time.
struct Scan {
  bool quoted = false;
  bool ascii = true;
};
Scan scanned(std::string_view text) {
  bool quoted = false;
  bool ascii = true;
  for (const char c : text) {
    quoted |= c == '"' || c == ',' || c == '\r' || c == '\n';
    ascii &= static_cast<unsigned char>(c) < 0x80;
  }
  return {quoted, ascii};
}

}  // namespace

void appendCsvField(std::string& out, std::string_view text) {
  const Scan scan = scanned(text);
  std::string valid;
  // The scan stays true after the repair, since U+FFFD is none of the characters that need
  // quoting. `text` then views `valid`, which therefore has to live until the end of the function.
  if (!scan.ascii && !isValidUtf8(text)) {
    appendValidUtf8(valid, text);
    text = valid;
  }
  if (!scan.quoted) {
    out += text;
    return;
  }
  out += '"';
  // Each round copies up to and including a quote, adds a second one and drops that part: a"b goes
  // out as a"" and then b, giving "a""b" with the outer quotes.
  for (std::size_t quote = text.find('"'); quote != std::string_view::npos;
       quote = text.find('"')) {
    out.append(text.substr(0, quote + 1));
    out += '"';
    text.remove_prefix(quote + 1);
  }
  out += text;
  out += '"';
}

void CsvRecordWriter::begin() {
  std::string header;
  for (const FieldName& name : fieldNames()) {
    header += name.key;
    header += ',';
  }
  for (const std::string_view key : {kReleasedKey, kIwadKey, kFileNameKey, kSizeKey, kPathKey,
                                     kCharsetKey, kMapsClaimedKey, kLevelsKey}) {
    header += key;
    header += ',';
  }
  header += kArchiveKey;
  // The prefix keeps the archive's size apart from the add-on's own "size" column.
  for (const std::string_view key : {kSizeKey, kMemberKey, kWadsKey, kPk3sKey, kPatchesKey}) {
    header += ",archive_";
    header += key;
  }
  header += ',';
  header += kWadKey;
  header += ',';
  header += kWadMapsKey;
  header += "\r\n";
  sink_.put(header);
}

std::string CsvRecordWriter::render(const AddOn& addOn) const {
  std::string row;
  for (const FieldName& name : fieldNames()) {
    appendCsvField(row, addOn.field(name.field));
    row += ',';
  }
  // This value and the iwad go in unquoted, which relies on their holding no comma, quote or line
  // end.
  row += releasedOf(addOn);
  row += ',';
  row += addOn.iwad;
  row += ',';
  const OwnFile own = ownFileOf(addOn);
  appendCsvField(row, own.name);
  row += ',';
  row += std::to_string(own.size);
  row += ',';
  appendCsvField(row, addOn.path);
  row += ',';
  row += charsetName(addOn.charset);
  row += ',';
  appendCsvField(row, joined(addOn.mapsClaimed, ' '));
  row += ',';
  appendCsvField(row, levelLines(addOn.levels));
  const ArchiveFacts& archive = addOn.archive;
  row += ',';
  appendCsvField(row, archive.path);
  row += ',';
  // Without an archive the cell stays empty rather than showing a size of 0.
  if (!archive.path.empty()) {
    row += std::to_string(archive.size);
  }
  row += ',';
  appendCsvField(row, archive.member);
  // The lists have to come in the order of the header's last three archive_ columns, one cell for
  // each, even when a list is empty.
  for (const MemberList& list : memberListsOf(archive)) {
    // One name a line inside the field, as a value's lines are.
    row += ',';
    appendCsvField(row, joined(list.names, '\n'));
  }
  row += ',';
  appendCsvField(row, addOn.wad);
  // Map names hold no blank: one between them, as a script splits words.
  row += ',';
  appendCsvField(row, joined(addOn.wadMaps, ' '));
  row += "\r\n";
  return row;
}

}  // namespace wadroll

#include "modern/writers/csv_records.h"

#include "modern/writers/field_names.h"
#include "modern/writers/shown_text.h"

namespace wadroll {
namespace {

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

// Whether `text` holds a byte that needs the field quoted, and whether every byte is printable
// ASCII or a line end or tab, which a quoted field carries as it is: one pass of plain
// comparisons, which the compiler does many bytes at a time.
struct Scan {
  bool quoted = false;
  bool plain = true;
};
Scan scanned(std::string_view text) {
  bool quoted = false;
  bool plain = true;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    quoted |= c == '"' || c == ',' || c == '\r' || c == '\n';
    plain &= (byte >= 0x20 && byte < 0x7F) || c == '\t' || c == '\r' || c == '\n';
  }
  return {quoted, plain};
}

// A cell a spreadsheet would take for a formula (or, after a tab or a return, might once its
// blanks are trimmed), by the first character.
bool readsAsFormula(std::string_view text) {
  if (text.empty()) {
    return false;
  }
  const char first = text.front();
  return first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' ||
         first == '\r';
}

// A cell's text in two parts, the mark of a would-be formula and the rest, which is `text`
// itself unless some of it had to be shown (then it is kept in `shown`).
struct Cell {
  std::string_view formulaMark;
  std::string_view text;
  bool quoted;
};
Cell cellOf(std::string_view text, std::string& shown) {
  const Scan scan = scanned(text);
  if (!scan.plain) {
    // RFC 4180 allows no control inside a field but the line ends, and every reader takes a
    // tab as well; a spreadsheet or a terminal would obey the others. The bidirectional
    // controls stay, as a spreadsheet isolates each cell.
    appendShownText(shown, text, {.bidi = Bidi::Kept, .tabsAndReturns = TabsAndReturns::Kept});
    text = shown;
  }
  return {readsAsFormula(text) ? "'" : "", text, scan.quoted};
}

}  // namespace

void appendCsvField(std::string& out, std::string_view text) {
  std::string shown;
  const Cell cell = cellOf(text, shown);
  text = cell.text;
  if (!cell.quoted) {
    out += cell.formulaMark;
    out += text;
    return;
  }
  out += '"';
  out += cell.formulaMark;
  for (std::size_t quote = text.find('"'); quote != std::string_view::npos;
       quote = text.find('"')) {
    out.append(text.substr(0, quote + 1));
    out += '"';
    text.remove_prefix(quote + 1);
  }
  out += text;
  out += '"';
}

std::string csvCellText(std::string_view text) {
  std::string shown;
  const Cell cell = cellOf(text, shown);
  return std::string(cell.formulaMark) + std::string(cell.text);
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
  if (!archive.path.empty()) {
    row += std::to_string(archive.size);
  }
  row += ',';
  appendCsvField(row, archive.member);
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

#include "writers/csv_records.h"

#include "writers/field_names.h"
#include "writers/shown_text.h"

namespace wadroll {

void appendCsvField(std::string& out, std::string_view text) {
  std::string valid;
  appendValidUtf8(valid, text);
  if (valid.find_first_of("\",\r\n") == std::string::npos) {
    out += valid;
    return;
  }
  out += '"';
  for (const char c : valid) {
    if (c == '"') {
      out += '"';
    }
    out += c;
  }
  out += '"';
}

void CsvRecordWriter::begin() {
  std::string header;
  for (const FieldName& name : fieldNames()) {
    header += name.key;
    header += ',';
  }
  header += kPathKey;
  header += ',';
  header += kCharsetKey;
  header += ',';
  header += kSizeKey;
  header += ',';
  header += kArchiveKey;
  for (const std::string_view key : {kSizeKey, kMemberKey, kWadsKey, kPk3sKey, kPatchesKey}) {
    header += ",archive_";
    header += key;
  }
  header += "\r\n";
  sink_.put(header);
}

void CsvRecordWriter::write(const AddOn& addOn) {
  row_.clear();
  for (const FieldName& name : fieldNames()) {
    appendCsvField(row_, addOn.field(name.field));
    row_ += ',';
  }
  appendCsvField(row_, addOn.path);
  row_ += ',';
  row_ += charsetName(addOn.charset);
  row_ += ',';
  row_ += std::to_string(addOn.size);
  const ArchiveFacts& archive = addOn.archive;
  row_ += ',';
  appendCsvField(row_, archive.path);
  row_ += ',';
  if (!archive.path.empty()) {
    row_ += std::to_string(archive.size);
  }
  row_ += ',';
  appendCsvField(row_, archive.member);
  for (const MemberList& list : memberListsOf(archive)) {
    // One name a line inside the field, as a value's lines are.
    std::string names;
    for (const std::string& name : list.names) {
      names += names.empty() ? "" : "\n";
      names += name;
    }
    row_ += ',';
    appendCsvField(row_, names);
  }
  row_ += "\r\n";
  sink_.put(row_);
}

}  // namespace wadroll

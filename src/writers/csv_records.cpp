#include "writers/csv_records.h"

#include "writers/field_names.h"
#include "writers/shown_text.h"

namespace wadroll {

void appendCsvField(std::string& out, std::string_view text) {
  std::string valid;
  if (!isValidUtf8(text)) {
    appendValidUtf8(valid, text);
    text = valid;
  }
  if (text.find_first_of("\",\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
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
  header += kPathKey;
  header += ',';
  header += kCharsetKey;
  header += ',';
  header += kSizeKey;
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
  row_ += "\r\n";
  sink_.put(row_);
}

}  // namespace wadroll

// The CSV output, as RFC 4180 sets it out: a header row of the JSON keys in their order, then
// one row per add-on, rows ended by CR LF, a field in double quotes when it holds a quote, a
// comma, a CR or an LF (a quote inside doubled), so a value of several lines stays one field
// of one row. Text is UTF-8 without a byte-order mark; a byte that is no character becomes
// U+FFFD. An empty field is an empty cell.
#pragma once

#include <string>
#include <string_view>

#include "writers/record_writer.h"

namespace wadroll {

class CsvRecordWriter : public RecordWriter {
 public:
  explicit CsvRecordWriter(ByteSink& sink) : sink_(sink) {}
  void begin() override;
  std::string render(const AddOn& addOn) const override;
  void writeRendered(std::string_view rendered) override { sink_.put(rendered); }
  void end() override {}

 private:
  ByteSink& sink_;
};

// Appends one field of a row, quoted when it must be.
void appendCsvField(std::string& out, std::string_view text);

}  // namespace wadroll

// The CSV output, as RFC 4180 sets it out: a header row of the JSON keys in their order, then
// one row per add-on, rows ended by CR LF, a field in double quotes when it holds a quote, a
// comma, a CR or an LF (a quote inside doubled), so a value of several lines stays one field
// of one row. Text is UTF-8 without a byte-order mark; a byte that is no character becomes
// U+FFFD, and every other control but tab, CR and LF is shown as the text output shows it
// (ESC as \u{1B}). A field that a spreadsheet would run as a formula, one beginning with
// = + - @, a tab or a CR, begins with a ' (as OWASP advises against CSV injection), which the
// spreadsheet shows as text. An empty field is an empty cell.
#pragma once

#include <string>
#include <string_view>

#include "modern/writers/record_writer.h"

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

// The text a reader of the CSV finds in the cell of `text`: with the mark of a would-be formula
// and its controls shown, before any quoting.
std::string csvCellText(std::string_view text);

}  // namespace wadroll

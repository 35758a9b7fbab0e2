/*
 * Maps an output format to its writer, the one place here that knows the concrete classes; both
 * JSON formats share a class and differ only in the shape passed.
 */
#include "modern/writers/record_writer.h"

#include "modern/writers/csv_records.h"
#include "modern/writers/html_records.h"
#include "modern/writers/json_records.h"
#include "modern/writers/text_records.h"

namespace wadroll {

std::unique_ptr<RecordWriter> makeRecordWriter(OutputFormat format, ByteSink& sink,
                                               const WriterOptions& options) {
  switch (format) {
    case OutputFormat::Text:
      return std::make_unique<TextRecordWriter>(sink);
    case OutputFormat::Html:
      return std::make_unique<HtmlRecordWriter>(sink, options.linkPrefix, options.collection);
    case OutputFormat::Json:
      return std::make_unique<JsonRecordWriter>(sink, JsonShape::Array);
    case OutputFormat::JsonLines:
      return std::make_unique<JsonRecordWriter>(sink, JsonShape::Lines);
    case OutputFormat::Csv:
      return std::make_unique<CsvRecordWriter>(sink);
  }
  // Reached when `format` matches no case, so the result is then null. Without a default,
  // compilers can warn of an unhandled enumerator.
  return nullptr;
}

}  // namespace wadroll

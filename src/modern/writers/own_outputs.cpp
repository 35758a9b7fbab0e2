#include "modern/writers/own_outputs.h"

#include <array>
#include <string>
#include <vector>

#include "reading/addon/addon.h"
#include "modern/writers/byte_sink.h"
#include "modern/writers/record_writer.h"

namespace wadroll {
namespace {

// The heading lines the classic listings begin with (classic/formats/plain_text_listing and
// classic/formats/html_listing, the second with /UTF8), each ended by CR LF as the listing writes it.
constexpr std::array<std::string_view, 3> kClassicHeadings = {
    "WadRoll wad data listings:\r\n",
    "<HTML><TITLE>Doom Wad TxT's</TITLE><BODY bgcolor=#FFFFFF>\r\n",
    "<HTML><META charset=\"utf-8\"><TITLE>Doom Wad TxT's</TITLE><BODY bgcolor=#FFFFFF>\r\n",
};

class StringSink : public ByteSink {
 public:
  void put(std::string_view bytes) override { bytes_ += bytes; }
  std::string bytes_;
};

// What `format` writes before a record's values begin: its opening as far as it is the same
// for every catalogue. Taken from the writer's own bytes for one empty record, so that it moves
// with them.
std::string openingOf(OutputFormat format) {
  StringSink sink;
  const std::unique_ptr<RecordWriter> writer = makeRecordWriter(format, sink);
  writer->begin();
  const std::size_t head = sink.bytes_.size();
  writer->write(AddOn{});
  const std::string& bytes = sink.bytes_;
  switch (format) {
    case OutputFormat::Text:
      // "Path:" and the blanks up to the value's column; the path follows.
      return bytes.substr(0, bytes.find('\n'));
    case OutputFormat::Html:
      // The page's head up to its style, which is the same for every page.
      return bytes.substr(0, bytes.find("<style>") + 7);
    case OutputFormat::Json:
    case OutputFormat::JsonLines:
      // The first key; its value follows.
      return bytes.substr(0, bytes.find(':'));
    case OutputFormat::Csv:
      return bytes.substr(0, head);  // the header row
  }
  return bytes;
}

const std::vector<std::string>& openings() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> found;
    for (const OutputFormat format : {OutputFormat::Text, OutputFormat::Html, OutputFormat::Json,
                                      OutputFormat::JsonLines, OutputFormat::Csv}) {
      found.push_back(openingOf(format));
    }
    // A JSON catalogue without records.
    StringSink empty;
    const std::unique_ptr<RecordWriter> writer = makeRecordWriter(OutputFormat::Json, empty);
    writer->begin();
    writer->end();
    found.push_back(empty.bytes_);
    for (const std::string_view heading : kClassicHeadings) {
      found.emplace_back(heading);
    }
    return found;
  }();
  return all;
}

}  // namespace

bool beginsLikeOwnOutput(std::string_view head) {
  for (const std::string& opening : openings()) {
    if (!opening.empty() && head.starts_with(opening)) {
      return true;
    }
  }
  return false;
}

}  // namespace wadroll

/*
 * Runs a small add-on record through the writer that makeRecordWriter gives for each of five
 * output formats, into a sink that keeps the bytes in memory. In the loops over the formats,
 * control goes from begin through write to end, as in a real output. One test then pins how each
 * format's output starts and ends, the other that a record leaves the writer during its own write
 * call.
 */
#include "modern/writers/record_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/addon_records.h"
#include "support/memory_byte_sink.h"

namespace wadroll {
namespace {

using enum loose::Field;

TEST(RecordWriter, EachFormatItsOwnWriter) {
  const AddOn addOn = testing::makeAddOn("maps/keep.txt", {{Title, "Castle Keep"}}, 7);
  const struct {
    OutputFormat format;
    const char* starts;
    const char* ends;
  } cases[] = {
      {OutputFormat::Text, "Path:                  maps/keep.txt\n",
       "Title:                 Castle Keep\n"},
      {OutputFormat::Html, "<!DOCTYPE html>\n", "</html>\n"},
      {OutputFormat::Json, "[\n  {\n    \"title\": \"Castle Keep\",",
       "\"levels\": [],\n    \"archive\": null,\n    \"wad\": null,\n"
       "    \"wad_maps\": []\n  }\n]\n"},
      {OutputFormat::JsonLines, "{\"title\":\"Castle Keep\",",
       "\"levels\":[],\"archive\":null,\"wad\":null,\"wad_maps\":[]}\n"},
      {OutputFormat::Csv, "title,files,",
       "Castle Keep,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,keep.txt,7,maps/keep.txt,utf-8,,,,,,,,,,"
       "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(nameOf(c.format)));
    MemoryByteSink sink;
    const auto writer = makeRecordWriter(c.format, sink, {"../"});
    ASSERT_NE(writer, nullptr);
    writer->begin();
    writer->write(addOn);
    writer->end();
    EXPECT_TRUE(sink.bytes().starts_with(c.starts)) << sink.bytes();
    EXPECT_TRUE(sink.bytes().ends_with(c.ends)) << sink.bytes();
  }
  MemoryByteSink sink;
  // With no begin or end here, the sink holds only what write put there. The prefix goes straight
  // before the record's path: "../" and "maps/keep.txt" give "../maps/keep.txt".
  makeRecordWriter(OutputFormat::Html, sink, {"../"})->write(addOn);
  EXPECT_NE(sink.bytes().find("href=\"../maps/keep.txt\""), std::string::npos) << "the link prefix";
}

// A record's bytes reach the sink when it is written, not at the end: the run's memory then
// stays flat however many records there are.
TEST(RecordWriter, EachRecordHandedOverAsItIsWritten) {
  const AddOn addOn = testing::makeAddOn("maps/keep.txt", {{Title, "Castle Keep"}}, 7);
  for (const OutputFormat format : {OutputFormat::Text, OutputFormat::Html, OutputFormat::Json,
                                    OutputFormat::JsonLines, OutputFormat::Csv}) {
    SCOPED_TRACE(std::string(nameOf(format)));
    MemoryByteSink sink;
    const auto writer = makeRecordWriter(format, sink);
    writer->begin();
    for (int i = 0; i < 3; ++i) {
      // Both are taken after begin and afresh for each record, so what begin put is not counted,
      // and the search from `size` on cannot be met by an earlier record's title.
      const std::size_t puts = sink.puts();
      const std::size_t size = sink.bytes().size();
      writer->write(addOn);
      EXPECT_EQ(sink.puts(), puts + 1);
      EXPECT_NE(sink.bytes().find("Castle Keep", size), std::string::npos);
    }
    writer->end();
  }
}

}  // namespace
}  // namespace wadroll

// RecordWriter: one of the modern form's outputs, fed one add-on at a time in the order the run
// finds them. A writer keeps nothing of a record once it has handed that record's bytes to its
// sink, so its memory stays flat however long the collection.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "reading/addon/addon.h"
#include "modern/writers/byte_sink.h"
#include "modern/writers/output_format.h"

namespace wadroll {

class RecordWriter {
 public:
  virtual ~RecordWriter() = default;
  // Called once, before the first record: what the output holds before any (a header row, the
  // page's head).
  virtual void begin() = 0;
  // Hands on one record's bytes. It is writeRendered(render(addOn)), so that a run may render
  // its records on other threads and hand them on here in their order.
  void write(const AddOn& addOn) { writeRendered(render(addOn)); }
  // The bytes of one record but what depends on the records before it (a separator, a count).
  // It changes nothing in the writer, so any thread may call it at any time.
  virtual std::string render(const AddOn& addOn) const = 0;
  // Hands on what render() gave for the next record, in one piece.
  virtual void writeRendered(std::string_view rendered) = 0;
  // Called once, after the last record. An output left without its end (after a failure) is
  // never shown: the run then abandons the file.
  virtual void end() = 0;
};

struct WriterOptions {
  // The way from the folder the page is written into to the folder the records' relative paths
  // count from, in '/'-separated steps ending in '/' ("../"), or empty when they are the same.
  // Only the page uses it, for its links to the description files.
  std::string linkPrefix;
  // What the collection is called (the folder catalogued), for the page's title; may be empty.
  std::string collection{};
};

// The writer of `format`, handing its bytes to `sink`, which must outlive it.
std::unique_ptr<RecordWriter> makeRecordWriter(OutputFormat format, ByteSink& sink,
                                               const WriterOptions& options = {});

}  // namespace wadroll

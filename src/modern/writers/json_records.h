// The JSON outputs, for scripts: one array of objects (Json), or one object a line (JsonLines,
// for streams and `jq -c`). Every object has every key of the record in one fixed order, the
// fields in the template's order and then path, charset and size; a field the file does not
// fill is null, so that every object has the same shape. Text is valid UTF-8 always: a byte
// that is no character becomes U+FFFD, as on the other outputs. U+0085, U+2028 and U+2029 are
// written as \u escapes, so that a reader that ends lines at them still reads one object a
// line.
#pragma once

#include <string>
#include <string_view>

#include "modern/writers/record_writer.h"

namespace wadroll {

enum class JsonShape { Array, Lines };

class JsonRecordWriter : public RecordWriter {
 public:
  JsonRecordWriter(ByteSink& sink, JsonShape shape) : sink_(sink), shape_(shape) {}
  void begin() override;
  std::string render(const AddOn& addOn) const override;
  void writeRendered(std::string_view rendered) override;
  void end() override;

 private:
  ByteSink& sink_;
  JsonShape shape_;
  bool first_ = true;
  std::string piece_;  // kept between records only for its capacity
};

// The JSON object of one record, compact or indented by `indent` blanks a level (-1: compact).
std::string jsonObjectOf(const AddOn& addOn, int indent = -1);

}  // namespace wadroll

// The JSON outputs, for scripts: one array of objects (Json), or one object a line (JsonLines,
// for streams and `jq -c`). Every object has every key of the record in one fixed order, the
// fields in the template's order and then path, charset and size; a field the file does not
// fill is null, so that every object has the same shape. Text is valid UTF-8 always: a byte
// that is no character becomes U+FFFD, as on the other outputs.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "writers/record_writer.h"

namespace wadroll {

enum class JsonShape { Array, Lines };

class JsonRecordWriter : public RecordWriter {
 public:
  JsonRecordWriter(ByteSink& sink, JsonShape shape);
  void begin() override;
  std::string render(const AddOn& addOn) const override;
  void writeRendered(std::string_view rendered) override;
  void end() override;

 private:
  ByteSink& sink_;
  JsonShape shape_;
  bool first_ = true;
  // One object with every key and no value, copied for each record: its keys are made once.
  nlohmann::ordered_json object_;
  std::string piece_;  // kept between records only for its capacity
};

}  // namespace wadroll

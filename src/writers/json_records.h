// The JSON outputs, for scripts: one array of objects (Json), or one object a line (JsonLines,
// for streams and `jq -c`). Every object has every key of the record in one fixed order, the
// fields in the template's order and then path, charset and size; a field the file does not
// fill is null, so that every object has the same shape. Text is valid UTF-8 always: a byte
// that is no character becomes U+FFFD, as on the other outputs.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "writers/record_writer.h"

namespace wadroll {

enum class JsonShape { Array, Lines };

class JsonRecordWriter : public RecordWriter {
 public:
  JsonRecordWriter(ByteSink& sink, JsonShape shape);
  void begin() override;
  void write(const AddOn& addOn) override;
  void end() override;

 private:
  ByteSink& sink_;
  JsonShape shape_;
  bool first_ = true;
  // One object with every key, its values replaced record by record: the keys are made once,
  // and a text value keeps its room from one record to the next.
  nlohmann::ordered_json object_;
  std::string piece_;
};

}  // namespace wadroll

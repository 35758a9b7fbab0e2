// The plain-text output: UTF-8 with LF line ends, for a terminal, a pager or a mail. One block
// per add-on, parted by an empty line, opening with its path and then the fields it has, each
// under its label; a value of several lines goes on the lines below its label, indented. No
// line inside a block is empty (an empty line of a value keeps its indent), so an empty line
// always parts two add-ons.
#pragma once

#include <string>
#include <string_view>

#include "modern/writers/record_writer.h"

namespace wadroll {

class TextRecordWriter : public RecordWriter {
 public:
  explicit TextRecordWriter(ByteSink& sink) : sink_(sink) {}
  void begin() override {}
  std::string render(const AddOn& addOn) const override;
  void writeRendered(std::string_view rendered) override;
  void end() override {}

 private:
  ByteSink& sink_;
  bool first_ = true;
  std::string piece_;  // kept between records only for its capacity
};

}  // namespace wadroll

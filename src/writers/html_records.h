// The modern form's page: one self-contained HTML5 file, its style inline and nothing loaded
// from elsewhere, that reads on a phone and on a desktop. One section per add-on under its
// title (its file name or path when it has none), its fields in a list of terms, every value
// isolated in <bdi> so that a bidirectional control cannot reorder what follows it (in the
// names of files it is shown instead), values of several lines shown with their line breaks,
// and a link to its description file relative to the page.
#pragma once

#include <cstddef>
#include <string>

#include "writers/record_writer.h"

namespace wadroll {

class HtmlRecordWriter : public RecordWriter {
 public:
  HtmlRecordWriter(ByteSink& sink, std::string linkPrefix)
      : sink_(sink), linkPrefix_(std::move(linkPrefix)) {}
  void begin() override;
  void write(const AddOn& addOn) override;
  void end() override;

 private:
  ByteSink& sink_;
  std::string linkPrefix_;
  std::size_t count_ = 0;
  std::string section_;  // kept between records only for its capacity
};

}  // namespace wadroll

// The modern page: one self-contained HTML5 file, its style and script inline and nothing
// loaded from elsewhere, that reads on a phone and on a desktop and finds one add-on among
// thousands as one types. Each record is written once as JSON for the page's script, which
// draws the matching records a page of rows at a time and opens a row into its card; the
// first page's rows are written again, short, inside <noscript> for readers without script.
// Every value is shown as text, isolated so that a bidirectional control cannot reorder what
// follows it, and links lead to the description file relative to the page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "modern/writers/record_writer.h"

namespace wadroll {

class HtmlRecordWriter : public RecordWriter {
 public:
  // `collection` names the page and its heading (the collection's folder); empty: "Add-ons".
  HtmlRecordWriter(ByteSink& sink, std::string linkPrefix, std::string collection = {})
      : sink_(sink), linkPrefix_(std::move(linkPrefix)), collection_(std::move(collection)) {}
  void begin() override;
  std::string render(const AddOn& addOn) const override;
  void writeRendered(std::string_view rendered) override;
  void end() override;

 private:
  ByteSink& sink_;
  std::string linkPrefix_;
  std::string collection_;
  std::size_t count_ = 0;
};

// `json` made safe inside a <script> element: every "<" as the escape \u003c, so that neither
// "</script" nor "<!--" can appear in it; a JSON parser reads the same text.
void appendScriptJson(std::string& out, std::string_view json);

}  // namespace wadroll

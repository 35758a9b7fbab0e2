#include "writers/html_records.h"

#include <string_view>

#include "writers/field_names.h"
#include "writers/html_text.h"

namespace wadroll {
namespace {

constexpr std::string_view kHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="color-scheme" content="light dark">
<title>Add-ons</title>
<style>
body{font-family:system-ui,sans-serif;line-height:1.4;max-width:60rem;margin:0 auto;padding:0 1rem}
section{border-top:1px solid #8884;padding:.5rem 0}
h2{font-size:1.2rem;margin:.3rem 0;overflow-wrap:anywhere}
dl{display:grid;grid-template-columns:12rem minmax(0,1fr);gap:.1rem 1rem;margin:0}
dt{font-weight:bold}
dd{margin:0;white-space:pre-wrap;overflow-wrap:anywhere}
.description{font-family:ui-monospace,monospace;font-size:.9rem}
@media (max-width:36rem){dl{grid-template-columns:minmax(0,1fr)}dd{margin-left:1rem}}
</style>
</head>
<body>
<h1>Add-ons</h1>
)";

void appendBdi(std::string& out, std::string_view text, HtmlText kind = HtmlText::Value) {
  out += "<bdi>";
  appendHtmlText(out, text, kind);
  out += "</bdi>";
}

}  // namespace

void HtmlRecordWriter::begin() {
  sink_.put(kHead);
}

void HtmlRecordWriter::write(const AddOn& addOn) {
  ++count_;
  std::string& out = section_;
  out.clear();
  const std::string& title = addOn.field(loose::Field::Title);
  const std::string& fileName = addOn.field(loose::Field::FileName);
  out += "<section>\n<h2>";
  if (!title.empty()) {
    appendBdi(out, title);
  } else if (!fileName.empty()) {
    appendBdi(out, fileName, HtmlText::Name);
  } else {
    appendBdi(out, addOn.path, HtmlText::Name);
  }
  out += "</h2>\n<dl>\n";
  for (const FieldName& name : fieldNames()) {
    const std::string& value = addOn.field(name.field);
    if (value.empty()) {
      continue;
    }
    out += "<dt>";
    out += name.label;
    out +=
        name.field == loose::Field::Description ? "</dt><dd class=\"description\">" : "</dt><dd>";
    appendBdi(out, value, name.field == loose::Field::FileName ? HtmlText::Name : HtmlText::Value);
    out += "</dd>\n";
  }
  out += "<dt>Description file</dt><dd><a href=\"";
  appendLinkTarget(out, addOn.path, linkPrefix_);
  out += "\">";
  appendBdi(out, addOn.path, HtmlText::Name);
  out += "</a></dd>\n</dl>\n</section>\n";
  sink_.put(out);
}

void HtmlRecordWriter::end() {
  std::string tail = "<footer><p>";
  tail += std::to_string(count_);
  tail += count_ == 1 ? " add-on" : " add-ons";
  tail += "</p></footer>\n</body>\n</html>\n";
  sink_.put(tail);
}

}  // namespace wadroll

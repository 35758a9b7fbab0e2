/*
 * Writes add-ons as one HTML page. begin puts the head and opens the body, each write adds a
 * section and counts it, and end puts the count and closes the page, so they have to be called in
 * that order. Values and paths pass through the escaping helpers of html_text, while labels and
 * markup go in as they are.
 */
#include "writers/html_records.h"

#include <string_view>

#include "writers/field_names.h"
#include "writers/html_text.h"

namespace wadroll {
namespace {

// Ends with the body still open; end closes it. The pre-wrap on dd is what makes line feeds kept
// in a value show as line breaks.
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
dl{display:grid;grid-template-columns:max-content minmax(0,1fr);gap:.1rem 1rem;margin:0}
dt{font-weight:bold}
dd{margin:0;white-space:pre-wrap;overflow-wrap:anywhere}
.description{font-family:ui-monospace,monospace;font-size:.9rem}
@media (max-width:36rem){dl{grid-template-columns:minmax(0,1fr)}dd{margin-left:1rem}}
</style>
</head>
<body>
<h1>Add-ons</h1>
)";

// The bdi element isolates the text's direction, so a right-to-left name does not reorder what
// stands around it. Fields keep their line feeds by default; paths and member names are passed
// with LineFeeds::Shown.
void appendBdi(std::string& out, std::string_view text, LineFeeds lineFeeds = LineFeeds::Kept) {
  out += "<bdi>";
  appendHtmlText(out, text, lineFeeds);
  out += "</bdi>";
}

// What the archive shows: a link to it when the description was a loose file beside it, the
// member read, and its files by kind.
void appendArchive(std::string& out, const ArchiveFacts& archive, const std::string& path,
                   std::string_view linkPrefix) {
  if (archive.path.empty()) {
    return;
  }
  // When the two paths are equal, the description file's entry already links to this path, so a
  // second link is left out.
  if (archive.path != path) {
    out += "<dt>Archive</dt><dd><a href=\"";
    appendLinkTarget(out, archive.path, linkPrefix);
    out += "\">";
    appendBdi(out, archive.path, LineFeeds::Shown);
    out += "</a></dd>\n";
  }
  out += "<dt>Archive size</dt><dd>" + std::to_string(archive.size) + " bytes</dd>\n";
  if (!archive.member.empty()) {
    out += "<dt>Read from</dt><dd>";
    appendBdi(out, archive.member, LineFeeds::Shown);
    out += "</dd>\n";
  }
  for (const MemberList& list : memberListsOf(archive)) {
    // Each name gets its own dt and dd pair, so the label repeats, and an empty list leaves
    // nothing on the page.
    for (const std::string& name : list.names) {
      out += "<dt>";
      out += list.label;
      out += "</dt><dd>";
      appendBdi(out, name, LineFeeds::Shown);
      out += "</dd>\n";
    }
  }
}

}  // namespace

void HtmlRecordWriter::begin() {
  sink_.put(kHead);
}

void HtmlRecordWriter::write(const AddOn& addOn) {
  ++count_;
  // The buffer is a member, cleared for each add-on, so its storage can be reused from one section
  // to the next.
  std::string& out = section_;
  out.clear();
  const std::string& title = addOn.field(loose::Field::Title);
  const std::string& fileName = addOn.field(loose::Field::FileName);
  out += "<section>\n<h2>";
  // The heading falls back from the title to the file name field and then to the path, so an
  // add-on with neither field still has a name to show.
  if (!title.empty()) {
    appendBdi(out, title);
  } else if (!fileName.empty()) {
    appendBdi(out, fileName);
  } else {
    appendBdi(out, addOn.path, LineFeeds::Shown);
  }
  out += "</h2>\n<dl>\n";
  for (const FieldName& name : fieldNames()) {
    const std::string& value = addOn.field(name.field);
    // An empty field gets no row, unlike in the CSV, where it keeps its cell.
    if (value.empty()) {
      continue;
    }
    out += "<dt>";
    out += name.label;
    out +=
        name.field == loose::Field::Description ? "</dt><dd class=\"description\">" : "</dt><dd>";
    appendBdi(out, value);
    out += "</dd>\n";
  }
  out += "<dt>Description file</dt><dd><a href=\"";
  appendLinkTarget(out, addOn.path, linkPrefix_);
  out += "\">";
  appendBdi(out, addOn.path, LineFeeds::Shown);
  out += "</a></dd>\n";
  appendArchive(out, addOn.archive, addOn.path, linkPrefix_);
  out += "</dl>\n</section>\n";
  sink_.put(out);
}

void HtmlRecordWriter::end() {
  std::string tail = "<footer><p>";
  tail += std::to_string(count_);
  // Only a count of 1 takes the singular: "0 add-ons", "1 add-on", "2 add-ons".
  tail += count_ == 1 ? " add-on" : " add-ons";
  tail += "</p></footer>\n</body>\n</html>\n";
  sink_.put(tail);
}

}  // namespace wadroll

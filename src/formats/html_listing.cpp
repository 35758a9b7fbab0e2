#include "formats/html_listing.h"

#include "formats/html_escape.h"

namespace wadroll {
namespace {

constexpr std::string_view kWhite = "#FFFFFF";
constexpr std::string_view kShaded = "#B8C880";

}  // namespace

void HtmlListing::writeHeading(TextWriter& output) {
  output.writeLine("<HTML><TITLE>Doom Wad TxT's</TITLE><BODY bgcolor=#FFFFFF>");
  output.writeLine("<TABLE border=0 width=100%><TR><TD>Name</TD><TD>Misc</TD><TD>Desc</TD></TR>");
}

void HtmlListing::writeEntry(TextWriter& output, const WadEntry& entry,
                             std::string_view entryPath) {
  const std::string_view colour = rowShade_ == 1 ? kWhite : kShaded;
  rowShade_ = rowShade_ == 1 ? 2 : 1;

  // The longest-line limit applies to a line as it would be unescaped: escaping must not make a
  // line fail. `unescaped` counts that length while the line is put together.
  std::size_t unescaped = 0;
  const auto markup = [&](std::string_view text) {
    line_.append(text);
    unescaped += text.size();
  };
  const auto text = [&](std::string_view from) {
    appendEscapedText(line_, from);
    unescaped += from.size();
  };

  line_.clear();
  markup("<TR><TD bgcolor=");
  markup(colour);
  markup(">");
  text(entry.title);
  markup(" (");
  text(entry.fileName);
  markup(", <a Href=file://");
  appendEscapedAttribute(line_, entryPath);
  unescaped += entryPath.size();
  markup(">");
  text(entryPath);
  markup("</a>)");
  output.writeLine(line_, unescaped);

  // The same cell break closes the Name cell and the Misc cell, in the row's colour.
  const auto cellBreak = [&] {
    markup("</TD><TD bgcolor=");
    markup(colour);
    markup(">");
  };
  line_.clear();
  unescaped = 0;
  cellBreak();
  text(entry.episode);
  // The flags are the tool's own text; each carries its trailing blank.
  markup(" ");
  markup(entry.playModes);
  markup(entry.newContent);
  cellBreak();
  output.writeLine(line_, unescaped);

  // Every slot is a line, an empty one included.
  for (const std::string& slot : entry.description) {
    if (slot.empty()) {
      output.writeLine({});
      continue;
    }
    line_.clear();
    appendEscapedText(line_, slot);
    output.writeLine(line_, slot.size());
  }
  if (entry.description[0].empty()) {
    output.writeLine("-");
  }
  output.writeLine("</TD></TR>");
}

void HtmlListing::writeClosing(TextWriter& output) {
  output.writeLine("</TABLE></BODY></HTML>");
}

}  // namespace wadroll

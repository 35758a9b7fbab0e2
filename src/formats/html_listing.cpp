#include "formats/html_listing.h"

#include "formats/html_escape.h"
#include "formats/text_decoding.h"

namespace wadroll {
namespace {

constexpr std::string_view kWhite = "#FFFFFF";
constexpr std::string_view kShaded = "#B8C880";

}  // namespace

void HtmlListing::writeHeading(TextWriter& output) {
  output.writeLine(absolutePathOf_
                       ? "<HTML><META charset=\"utf-8\"><TITLE>Doom Wad TxT's</TITLE><BODY "
                         "bgcolor=#FFFFFF>"
                       : "<HTML><TITLE>Doom Wad TxT's</TITLE><BODY bgcolor=#FFFFFF>");
  output.writeLine("<TABLE border=0 width=100%><TR><TD>Name</TD><TD>Misc</TD><TD>Desc</TD></TR>");
}

void HtmlListing::writeEntry(TextWriter& output, const WadEntry& entry,
                             std::string_view entryPath) {
  const std::string_view colour = rowShade_ == 1 ? kWhite : kShaded;
  rowShade_ = rowShade_ == 1 ? 2 : 1;

  line_.assign("<TR><TD bgcolor=").append(colour).append(">");
  appendEscapedText(line_, entry.title);
  line_.append(" (");
  appendEscapedText(line_, entry.fileName);
  if (absolutePathOf_) {
    // The URL names the file by the bytes of its path; the link's text shows it decoded.
    line_.append(", <a Href=\"");
    appendFileUrl(line_, absolutePathOf_(entryPath));
    line_.append("\">");
    shownPath_.clear();
    appendAsUtf8(shownPath_, entryPath, chooseEncoding(entryPath));
    appendEscapedText(line_, shownPath_);
  } else {
    line_.append(", <a Href=file://");
    appendEscapedAttribute(line_, entryPath);
    line_.append(">");
    appendEscapedText(line_, entryPath);
  }
  line_.append("</a>)");
  output.writeLine(line_);

  // The same cell break closes the Name cell and the Misc cell, in the row's colour.
  const auto appendCellBreak = [&] {
    line_.append("</TD><TD bgcolor=").append(colour).append(">");
  };
  line_.clear();
  appendCellBreak();
  appendEscapedText(line_, entry.episode);
  // The flags are the tool's own text; each carries its trailing blank.
  line_.append(" ").append(entry.playModes).append(entry.newContent);
  appendCellBreak();
  output.writeLine(line_);

  // Every slot is a line, an empty one included.
  for (const std::string& slot : entry.description) {
    if (slot.empty()) {
      output.writeLine({});
      continue;
    }
    line_.clear();
    appendEscapedText(line_, slot);
    output.writeLine(line_);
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

#include "classic/formats/html_listing.h"

#include "reading/charset/text_decoding.h"
#include "classic/formats/bidi_isolation.h"
#include "classic/formats/html_escape.h"

namespace wadroll {
namespace {

constexpr std::string_view kWhite = "#FFFFFF";
constexpr std::string_view kShaded = "#B8C880";

}  // namespace

void HtmlListing::writeHeading(TextWriter& output) {
  output.writeLine(urlPathOf_ ? "<HTML><META charset=\"utf-8\"><TITLE>Doom Wad TxT's</TITLE><BODY "
                                "bgcolor=#FFFFFF>"
                              : "<HTML><TITLE>Doom Wad TxT's</TITLE><BODY bgcolor=#FFFFFF>");
  output.writeLine("<TABLE border=0 width=100%><TR><TD>Name</TD><TD>Misc</TD><TD>Desc</TD></TR>");
}

void HtmlListing::writeEntry(TextWriter& output, const WadEntry& entry,
                             std::string_view entryPath) {
  const std::string_view colour = rowShade_ == 1 ? kWhite : kShaded;
  rowShade_ = rowShade_ == 1 ? 2 : 1;

  // The longest-line limit applies to a line as it would be written without escaping, and in
  // the UTF-8 form without decoding, so that neither makes a line fail: `shown` counts that
  // length while the line is put together, text counted in characters in the UTF-8 form.
  const bool utf8 = static_cast<bool>(urlPathOf_);
  std::size_t shown = 0;
  const auto markup = [&](std::string_view text) {
    line_.append(text);
    shown += text.size();
  };
  const auto text = [&](std::string_view from) {
    appendEscapedText(line_, from);
    shown += utf8 ? characterCount(from) : from.size();
  };
  // A field's text. In the UTF-8 form, where the text is known to be Unicode, a field that may
  // change the direction of text is an isolate of its own, so that neither its controls nor its
  // right-to-left letters reorder the fields and the marks after it.
  const auto field = [&](std::string_view from) {
    if (!utf8 || !mayChangeDirection(from)) {
      text(from);
      return;
    }
    // The element is no part of the line as the classic form writes it, and counts as nothing.
    line_.append("<bdi>");
    isolated_.clear();
    appendIsolatable(isolated_, from);
    appendEscapedText(line_, isolated_);
    shown += characterCount(from);
    line_.append("</bdi>");
  };

  if (!utf8 && !needsTextEscaping(entry.title) && !needsTextEscaping(entry.fileName) &&
      !needsAttributeEscaping(entryPath)) {
    // The usual row: nothing in its first line needs a reference, which then goes to the
    // writer in parts, not put together here and copied again.
    output.writeJoinedLine({"<TR><TD bgcolor=", colour, ">", entry.title, " (", entry.fileName,
                            ", <a Href=file://", entryPath, ">", entryPath, "</a>)"});
  } else {
    line_.clear();
    markup("<TR><TD bgcolor=");
    markup(colour);
    markup(">");
    field(entry.title);
    markup(" (");
    field(entry.fileName);
    if (utf8) {
      // The URL names the file by the bytes of its path, and counts as the path itself; the
      // link's text shows the path decoded.
      markup(", <a Href=\"");
      appendFileUrl(line_, urlPathOf_(entryPath));
      shown += entryPath.size();
      markup("\">");
      shownPath_.clear();
      appendPathAsUtf8(shownPath_, entryPath, pathTextOf_);
      field(shownPath_);
    } else {
      markup(", <a Href=file://");
      appendEscapedAttribute(line_, entryPath);
      shown += entryPath.size();
      markup(">");
      text(entryPath);
    }
    markup("</a>)");
    output.writeLine(line_, shown);
  }

  // The same cell break closes the Name cell and the Misc cell, in the row's colour.
  const auto cellBreak = [&] {
    markup("</TD><TD bgcolor=");
    markup(colour);
    markup(">");
  };
  line_.clear();
  shown = 0;
  cellBreak();
  field(entry.episode);
  // The flags are the tool's own text; each carries its trailing blank.
  markup(" ");
  markup(entry.playModes);
  markup(entry.newContent);
  cellBreak();
  output.writeLine(line_, shown);

  // Every slot is a line, an empty one included. The empty ones mostly come in a run at the end
  // of the block, which goes to the writer in one call.
  std::size_t emptySlots = 0;
  for (const std::string& slot : entry.description) {
    if (slot.empty()) {
      ++emptySlots;
      continue;
    }
    output.writeEmptyLines(emptySlots);
    emptySlots = 0;
    // Most description lines hold no markup: they go to the writer as they are, not copied
    // into the line first. Each line is a field of its own, as it is a paragraph of its own in
    // the description file.
    if (!needsTextEscaping(slot) && !(utf8 && mayChangeDirection(slot))) {
      output.writeLine(slot, utf8 ? characterCount(slot) : slot.size());
      continue;
    }
    line_.clear();
    shown = 0;
    field(slot);
    output.writeLine(line_, shown);
  }
  output.writeEmptyLines(emptySlots);
  if (entry.description[0].empty()) {
    output.writeLine("-");
  }
  output.writeLine("</TD></TR>");
}

void HtmlListing::writeClosing(TextWriter& output) {
  output.writeLine("</TABLE></BODY></HTML>");
}

}  // namespace wadroll

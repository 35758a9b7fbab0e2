// Text and links for the modern page. A description file's text is shown as text, never read
// as markup, and a path becomes a link that still finds its file when the page's folder is
// copied elsewhere or served over HTTP.
#pragma once

#include <string>
#include <string_view>

#include "modern/writers/shown_text.h"

namespace wadroll {

enum class HtmlText {
  // A field's value: its bidirectional controls kept, as the page isolates every field in <bdi>,
  // and its line breaks.
  Value,
  // The name of a file, a path or a file name: one line, and its bidirectional controls shown
  // too, since even inside its field a name reordered ("maps/<U+202E>txt.exe" shown as
  // "maps/exe.txt") would mislead the reader about the file it names.
  Name,
};

// Appends `text` for element content, as appendShownText shows it, & < > as &amp; &lt; &gt;.
// The controls a browser would reject become visible, so the page stays valid HTML.
void appendHtmlText(std::string& out, std::string_view text, HtmlText kind = HtmlText::Value);

// Appends the link to the description file at `path` (a record's path, '/'-separated) for an
// attribute value: `prefix` and the path, every byte but the ASCII letters, digits, - . _ ~ and
// '/' percent-encoded, those above 127 included (the link names the file by the bytes of its
// name). A colon is encoded too, so that no relative path reads as a URL's scheme. An absolute
// path stays absolute without the prefix: "/x" as it is, a drive path "C:/x" as file:///C:/x,
// and one that begins "//" never as a link to another host: on POSIX as "/x" (the leading
// slashes are one), on Windows, where "//server/share/x" is a network path, as
// file://server/share/x.
// The result holds no byte that an attribute would need escaped.
void appendLinkTarget(std::string& out, std::string_view path, std::string_view prefix);

}  // namespace wadroll

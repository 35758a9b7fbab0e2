// Text from description files made safe to show: valid UTF-8 that cannot steer a terminal, a
// pager or a page. A description file may hold anything, escape sequences and a carriage
// return that overwrites the line included; what a person then sees must still be the file's
// text, not what its bytes make the screen do.
#pragma once

#include <string>
#include <string_view>

namespace wadroll {

enum class Bidi {
  Shown,  // the bidirectional embeddings and isolates shown as their code points
  Kept,   // left as they are, for a place that isolates each field itself (a page's <bdi>)
};

enum class LineFeeds {
  Kept,   // a value's lines
  Shown,  // as \u{A}, for a text of one line such as a path
};

enum class TabsAndReturns {
  Shown,  // as \u{9} and \u{D}
  Kept,   // for a format that carries them in a quoted field (CSV)
};

enum class Markup {
  None,
  Html,  // & < > as &amp; &lt; &gt;, for an element's content
};

struct ShownAs {
  Bidi bidi = Bidi::Shown;
  LineFeeds lineFeeds = LineFeeds::Kept;
  TabsAndReturns tabsAndReturns = TabsAndReturns::Shown;
  Markup markup = Markup::None;
};

// Appends `text` with each byte that is not part of a UTF-8 character as U+FFFD, and each
// character a screen would obey rather than show as \u{X}, X its code point in upper-case
// hex: the C0 controls but line feed (tab and carriage return too unless asked to keep them;
// line feed as well where asked), DEL, the C1 controls (U+0080 to U+009F, which some terminals take as escape
// sequences), the noncharacters, and unless asked to keep them the embeddings and isolates
// U+202A to U+202E and U+2066 to U+2069. A backslash stays itself: the form only has to show
// what was there, not to be read back.
void appendShownText(std::string& out, std::string_view text, ShownAs as = {});

std::string shownText(std::string_view text, ShownAs as = {});

// A file's name or a message for one line of standard error: as shownText shows a path (its
// line feeds and bidirectional controls shown too), and an empty name as ''. The one way the
// modern form's messages show a name.
std::string shownName(std::string_view name);

// Appends `text` as valid UTF-8, each byte that is not part of a character as U+FFFD and
// everything else as it is, for formats that carry any character themselves (JSON, CSV).
void appendValidUtf8(std::string& out, std::string_view text);

}  // namespace wadroll

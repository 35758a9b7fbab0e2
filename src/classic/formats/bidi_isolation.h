// Keeping the direction of one piece of text to itself: in a browser, a directional control
// (U+202A to U+202E, U+2066 to U+2069) or a right-to-left letter in one field of a row would
// otherwise reorder the text after it up to the end of the cell. The UTF-8 form of the HTML
// listing puts such a field into an isolate of its own (<bdi>), made safe by this text.
#pragma once

#include <string>
#include <string_view>

namespace wadroll {

// True when `utf8Text` holds a character that can make text right to left or end a paragraph
// for the bidirectional algorithm: a directional control, a right-to-left mark, a paragraph
// separator, or a character of the blocks that Unicode keeps for right-to-left scripts (Hebrew,
// Arabic, Syriac, Thaana, N'Ko and their neighbours, their presentation forms, and the
// right-to-left areas beyond the first plane), so also of scripts yet to come. Any other text is
// left to right or takes the direction of the text around it, and needs no isolate.
bool mayChangeDirection(std::string_view utf8Text);

// Appends `utf8Text` so that, as the whole content of an isolate, nothing in it reaches past the
// isolate's end. An isolate ends at the first pop (U+2069) that does not close an isolate opened
// within, and at a paragraph separator, which ends every embedding and isolate at once, so:
// - a pop of a directional isolate that would close none opened in the text is left out;
// - each isolate the text opens and leaves open gets its pop at the end, as the isolate's own
//   end would otherwise close the innermost of them instead of itself;
// - each paragraph separator (line feed, carriage return, U+001C to U+001E, U+0085, U+2029)
//   becomes a blank.
// Embeddings and overrides left open need nothing: the isolate's end closes them all.
void appendIsolatable(std::string& out, std::string_view utf8Text);

}  // namespace wadroll

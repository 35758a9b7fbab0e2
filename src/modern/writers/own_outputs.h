// Whether a file is one this program wrote: a catalogue of the modern form in any of its formats,
// or a listing of the classic form. Told by how the file begins, so that a catalogue written
// into the folder it lists is never read back as an add-on, and a listing may be written over
// where another file would be kept.
#pragma once

#include <string_view>

namespace wadroll {

// True when `head`, a file's first bytes, begins as one of this program's outputs begins: the
// modern writers' openings, taken from the writers themselves, or the heading line of a classic
// plain-text or HTML listing (with /UTF8 or without). An empty file is no one's.
bool beginsLikeOwnOutput(std::string_view head);

}  // namespace wadroll

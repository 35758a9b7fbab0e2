// How the template's yes/no answers read: whether a play mode is on and whether an add-on
// brings new sounds, music or graphics, from the value as its author wrote it.
#pragma once

#include <string_view>

namespace wadroll::loose {

// A play mode is on for a value that begins with y or Y or with "Designed for", the template's
// strongest yes; "Yes/No", the empty template's placeholder, is no answer.
bool isYesAnswer(std::string_view value);

// New content is there for a yes answer, or for a value that says what is new ("new SFX for
// the bosses", "Some"): anything but an empty value, a no word (No, None, Nope, Not, Nothing,
// N/A) or a mark without letters or digits ("-", a ditto mark).
bool namesNewContent(std::string_view value);

}  // namespace wadroll::loose

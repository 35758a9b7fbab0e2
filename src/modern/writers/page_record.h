// How one add-on reads on the modern page, decided once in C++ so that the list written for
// readers without script and the one the page's script draws say the same: the marks for its
// play modes and new content, the group its game falls in for the page's filter, and whether
// its description is art or a list to keep as it is written.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reading/addon/addon.h"

namespace wadroll {

struct PageMark {
  loose::Field field;
  std::string_view code;    // the mark shown ("DM")
  std::string_view legend;  // what it stands for ("deathmatch")
  bool playMode;            // a play mode (read as yes/no) rather than new content
};

// Every mark in the order shown: the three play modes, then the kinds of new content.
std::span<const PageMark> pageMarks();

// Whether `addOn` earns `mark`: a yes answer for a play mode, a value naming something new
// for new content.
bool hasMark(const AddOn& addOn, const PageMark& mark);

// The group of a game field for the page's filter: "Doom", "Doom II", "Final Doom",
// "Heretic", "Hexen", "Strife", "Chex Quest", "Other" for any other text, "" when empty.
std::string_view gameGroup(std::string_view game);

enum class DescriptionLayout {
  Prose,      // wraps to the page, its line breaks kept
  Monospace,  // ASCII art, a table or a list: its columns matter
};

DescriptionLayout descriptionLayout(std::string_view description);

// A description as the page's card shows it, block by block (blocks part at blank lines): prose
// rejoined, its hard line breaks as blanks, so that it wraps to the card; a list kept a line an
// item; art or a table kept to the character, to be scrolled sideways rather than wrapped.
struct DescriptionBlock {
  enum class Kind { Paragraph, List, Art };
  Kind kind;
  std::string text;
};

std::vector<DescriptionBlock> descriptionBlocks(std::string_view description);

}  // namespace wadroll

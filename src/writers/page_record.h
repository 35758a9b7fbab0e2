// How one add-on reads on the modern page, decided once in C++ so that the list written for
// readers without script and the one the page's script draws say the same: the marks for its
// play modes and new content, the group its game falls in for the page's filter, a key that
// sorts the release dates authors write in a dozen ways, and whether its description is art
// or a list to keep in a monospaced block.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "addon/addon.h"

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

// A release date as "YYYYMMDD" (00 for an unknown month or day), so that dates sort as text;
// empty when no year can be told. Month names and numeric forms are read (2017-12-29,
// 19/11/17, 9.21.2008, "May 8, 2016"); a numeric date whose first number could be a month is
// read month first, as most releases write it.
std::string dateKey(std::string_view date);

enum class DescriptionLayout {
  Prose,      // wraps to the page, its line breaks kept
  Monospace,  // ASCII art, a table or a list: its columns matter
};

DescriptionLayout descriptionLayout(std::string_view description);

}  // namespace wadroll

#include "modern/writers/page_record.h"

#include <array>
#include <cstddef>

#include "reading/loose/answers.h"
#include "text/ascii.h"

namespace wadroll {
namespace {

using enum loose::Field;

constexpr std::array<PageMark, 9> kMarks = {{
    {SinglePlayer, "SP", "single player", true},
    {Cooperative, "Co", "cooperative", true},
    {Deathmatch, "DM", "deathmatch", true},
    {NewLevels, "Lvl", "new levels", false},
    {Sounds, "Sfx", "new sounds", false},
    {Music, "Mus", "new music", false},
    {Graphics, "Gfx", "new graphics", false},
    {Dehacked, "Deh", "a dehacked patch", false},
    {Demos, "Dem", "demos", false},
}};

char lowered(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Letters and digits only, lower case: "Doom II: Hell" and "DOOM2" compare as "doomiihell"
// and "doom2".
std::string squeezed(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (isAsciiLetter(c) || isAsciiDigit(c)) {
      out += lowered(c);
    }
  }
  return out;
}

}  // namespace

std::span<const PageMark> pageMarks() {
  return kMarks;
}

bool hasMark(const AddOn& addOn, const PageMark& mark) {
  const std::string& value = addOn.field(mark.field);
  return mark.playMode ? loose::isYesAnswer(value) : loose::namesNewContent(value);
}

std::string_view gameGroup(std::string_view game) {
  const std::string key = squeezed(game);
  if (key.empty()) {
    return "";
  }
  // The most specific first: every Doom II field also holds "doom".
  if (key.find("doom2") != std::string::npos || key.find("doomii") != std::string::npos) {
    return "Doom II";
  }
  if (key.find("finaldoom") != std::string::npos || key.find("plutonia") != std::string::npos ||
      key.starts_with("tnt")) {
    return "Final Doom";
  }
  if (key.find("doom") != std::string::npos) {
    return "Doom";
  }
  for (const std::string_view name : {"heretic", "hexen", "strife"}) {
    if (key.find(name) != std::string::npos) {
      return name == "heretic" ? "Heretic" : name == "hexen" ? "Hexen" : "Strife";
    }
  }
  if (key.find("chex") != std::string::npos) {
    return "Chex Quest";
  }
  return "Other";
}

DescriptionLayout descriptionLayout(std::string_view description) {
  std::size_t lines = 0;
  std::size_t listLines = 0;
  std::size_t artLines = 0;
  for (std::size_t start = 0; start <= description.size();) {
    std::size_t end = description.find('\n', start);
    if (end == std::string_view::npos) {
      end = description.size();
    }
    const std::string_view line = description.substr(start, end - start);
    start = end + 1;
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) {
      continue;
    }
    ++lines;
    const std::string_view text = line.substr(first);
    // A list: "- item", "* item", "+ item", "1. item", "2) item".
    if (text.size() >= 2 && (text[0] == '-' || text[0] == '*' || text[0] == '+') &&
        text[1] == ' ') {
      ++listLines;
    } else if (text.size() >= 3 && isAsciiDigit(text[0])) {
      std::size_t i = 0;
      for (; i < text.size() && isAsciiDigit(text[i]); ++i) {
      }
      if (i + 1 < text.size() && (text[i] == '.' || text[i] == ')') && text[i + 1] == ' ') {
        ++listLines;
      }
    }
    // Art and tables: a run of three marks that are no letters ("===", "|_|", "/\\/"), a box
    // drawing or block character, or columns lined up by a run of blanks inside the line.
    std::size_t marks = 0;
    bool art = false;
    for (std::size_t i = 0; i < text.size() && !art; ++i) {
      const char c = text[i];
      const bool mark = !isAsciiLetter(c) && !isAsciiDigit(c) && c != ' ' && c != '.' && c != ',' &&
                        c != '\'' && c != '"' && c != '!' && c != '?' &&
                        static_cast<unsigned char>(c) < 0x80;
      marks = mark ? marks + 1 : 0;
      art = marks >= 3 ||
            (static_cast<unsigned char>(c) == 0xE2 && i + 1 < text.size() &&
             (static_cast<unsigned char>(text[i + 1]) == 0x94 ||
              static_cast<unsigned char>(text[i + 1]) == 0x95 ||
              static_cast<unsigned char>(text[i + 1]) == 0x96)) ||
            (c == ' ' && i + 2 < text.size() && text[i + 1] == ' ' && text[i + 2] == ' ' &&
             text.find_first_not_of(' ', i) != std::string_view::npos);
    }
    if (art) {
      ++artLines;
    }
  }
  return lines >= 2 && (listLines >= 2 || artLines >= 1) ? DescriptionLayout::Monospace
                                                         : DescriptionLayout::Prose;
}

}  // namespace wadroll

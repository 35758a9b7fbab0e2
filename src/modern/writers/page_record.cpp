/*
 * Turns an add-on's free-text fields into the fixed answers the modern page shows. Marks come from
 * a constant table whose rows name a field and how to read it; game names are squeezed to bare
 * letters and digits, then searched for known names; descriptions are split into lines and tested
 * for list and art shapes. descriptionLayout and descriptionBlocks share those line tests but
 * judge different spans, the whole text against one run of non-blank lines, so they can differ on
 * the same text. No state is kept between calls.
 */
#include "modern/writers/page_record.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "reading/loose/answers.h"
#include "text/ascii.h"

namespace wadroll {
namespace {

using enum loose::Field;

// Keep the size equal to the number of rows: with a row too few, the array would still compile and
// end in a mark with an empty code.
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
  // Other bytes are dropped, so punctuation alone comes out empty, and gameGroup then gives "" for
  // it rather than "Other".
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
  // The two kinds need different tests: "32" in the levels field names new content though it is no
  // yes.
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
  // Tested before plain "doom", which "finaldoom" contains. "tnt" counts only at the start,
  // because squeezing joins neighbouring words and could form so short a run across them; "Doom,
  // TNT" becomes "doomtnt" and goes on to "Doom".
  if (key.find("finaldoom") != std::string::npos || key.find("plutonia") != std::string::npos ||
      key.starts_with("tnt")) {
    return "Final Doom";
  }
  if (key.find("doom") != std::string::npos) {
    return "Doom";
  }
  for (const std::string_view name : {"heretic", "hexen", "strife"}) {
    if (key.find(name) != std::string::npos) {
      // Returns a literal, as every branch does, so the view stays valid after `key` is gone.
      return name == "heretic" ? "Heretic" : name == "hexen" ? "Hexen" : "Strife";
    }
  }
  if (key.find("chex") != std::string::npos) {
    return "Chex Quest";
  }
  return "Other";
}

namespace {

std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  // The bound is <= so that the text after the last line break is also a line: "a\n" gives "a" and
  // "", and an empty text gives one empty line. Callers skip or split at such lines. The views
  // point into `text`.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A list's line: "- item", "* item", "+ item", "1. item", "2) item"; `text` without its indent.
bool isListLine(std::string_view text) {
  if (text.size() >= 2 && (text[0] == '-' || text[0] == '*' || text[0] == '+') && text[1] == ' ') {
    return true;
  }
  if (text.size() >= 3 && isAsciiDigit(text[0])) {
    std::size_t i = 0;
    for (; i < text.size() && isAsciiDigit(text[i]); ++i) {
    }
    // The blank after the mark keeps "3.5 hours" out, and the bound on i + 1 covers both reads.
    return i + 1 < text.size() && (text[i] == '.' || text[i] == ')') && text[i + 1] == ' ';
  }
  return false;
}

// Art and tables: a run of three marks that are no letters ("===", "|_|", "/\\/"), a box
// drawing or block character, or columns lined up by a run of blanks inside the line.
bool isArtLine(std::string_view text) {
  // Counts marks in an unbroken run: a letter, digit, blank or common sentence punctuation sets it
  // back to 0, so "..." and "?!?" are not art.
  std::size_t marks = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool mark = !isAsciiLetter(c) && !isAsciiDigit(c) && c != ' ' && c != '.' && c != ',' &&
                      c != '\'' && c != '"' && c != '!' && c != '?' &&
                      static_cast<unsigned char>(c) < 0x80;
    marks = mark ? marks + 1 : 0;
    // 0xE2 followed by 0x94 to 0x96 starts the UTF-8 form of U+2500 to U+25BF; the casts matter
    // where char is signed. Three blanks count only with text after them, so trailing blanks
    // don't. Callers strip the indent first, or deeply indented prose would pass for columns.
    if (marks >= 3 ||
        (static_cast<unsigned char>(c) == 0xE2 && i + 1 < text.size() &&
         (static_cast<unsigned char>(text[i + 1]) == 0x94 ||
          static_cast<unsigned char>(text[i + 1]) == 0x95 ||
          static_cast<unsigned char>(text[i + 1]) == 0x96)) ||
        (c == ' ' && i + 2 < text.size() && text[i + 1] == ' ' && text[i + 2] == ' ' &&
         text.find_first_not_of(' ', i) != std::string_view::npos)) {
      return true;
    }
  }
  return false;
}

std::string_view withoutIndent(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

}  // namespace

DescriptionLayout descriptionLayout(std::string_view description) {
  std::size_t lines = 0;
  std::size_t listLines = 0;
  std::size_t artLines = 0;
  for (const std::string_view line : linesOf(description)) {
    const std::string_view text = withoutIndent(line);
    if (text.empty()) {
      continue;
    }
    ++lines;
    listLines += isListLine(text) ? 1 : 0;
    artLines += isArtLine(text) ? 1 : 0;
  }
  // One dash line may be prose, so a list needs two. The two-line minimum bears only on art: a
  // lone "=== one line ===" stays prose.
  return lines >= 2 && (listLines >= 2 || artLines >= 1) ? DescriptionLayout::Monospace
                                                         : DescriptionLayout::Prose;
}

std::vector<DescriptionBlock> descriptionBlocks(std::string_view description) {
  std::vector<DescriptionBlock> blocks;
  std::vector<std::string_view> block;
  // Turns the lines gathered so far into one block and empties the gathering. With nothing
  // gathered it does nothing, so several blank lines in a row make no empty blocks.
  const auto close = [&blocks, &block] {
    if (block.empty()) {
      return;
    }
    bool art = false;
    bool list = false;
    for (const std::string_view line : block) {
      const std::string_view text = withoutIndent(line);
      // A line of art alone ("=== one line ===") in prose is a rule, not a picture.
      art = art || (block.size() >= 2 && isArtLine(text));
      list = list || isListLine(text);
    }
    // Art wins over a list, since it must keep its columns. One list line is enough here, unlike
    // in descriptionLayout.
    DescriptionBlock out{art    ? DescriptionBlock::Kind::Art
                         : list ? DescriptionBlock::Kind::List
                                : DescriptionBlock::Kind::Paragraph,
                         {}};
    for (const std::string_view line : block) {
      // The separator goes between lines only, never before the first.
      if (!out.text.empty()) {
        out.text += out.kind == DescriptionBlock::Kind::Paragraph ? ' ' : '\n';
      }
      if (out.kind == DescriptionBlock::Kind::Paragraph) {
        std::string_view text = withoutIndent(line);
        // Blanks at both ends go, so a join leaves exactly one: "  large, dark and full  " and "of
        // imps." become "large, dark and full of imps."
        while (!text.empty() && text.back() == ' ') {
          text.remove_suffix(1);
        }
        out.text += text;
      } else {
        out.text += line;
      }
    }
    blocks.push_back(std::move(out));
    block.clear();
  };
  for (const std::string_view line : linesOf(description)) {
    if (withoutIndent(line).empty()) {
      close();
    } else {
      block.push_back(line);
    }
  }
  // The last block usually has no blank line after it and would be lost without this call.
  close();
  return blocks;
}

}  // namespace wadroll

/*
 * Decides what one line of a description file is: a label line, text that continues the value
 * above, or the end of that value. tabsExpanded comes first, because the other functions treat
 * only the space character as blank. labelLineOf cuts the label at the first colon and looks it up
 * in a hash table built at compile time. continuationText builds on labelLineOf and the ruler
 * test, so a line it accepts as text is never one that labelLineOf gives a field.
 */
#include "loose/template_lines.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "textio/ascii.h"

namespace wadroll::loose {
namespace {

using enum Field;

// `text` must be lower case and no longer than kLongestLabel, or fieldOfLabel can never match it.
struct Label {
  std::string_view text;  // lower case, blanks inside as written
  Field field;
};

// The wordings of the template's labels in the description files of real releases, from the
// first template of 1994 to the one in use today.
constexpr Label kLabels[] = {
    {"title", Title},
    {"filename", FileName},
    {"file name", FileName},
    {"episode and level #", Map},
    {"episode", Map},
    {"episode #", Map},
    {"map #", Map},
    {"level #", Map},
    {"single player", SinglePlayer},
    {"cooperative", Cooperative},
    {"cooperative 2-4 player", Cooperative},
    {"cooperative 2-8 player", Cooperative},
    {"coop", Cooperative},
    {"co-op", Cooperative},
    {"deathmatch", Deathmatch},
    {"deathmatch 2-4 player", Deathmatch},
    {"deathmatch 2-6 player", Deathmatch},
    {"deathmatch 2-8 player", Deathmatch},
    {"deathmatch 3-6 player", Deathmatch},
    {"deathmatch 4-8 player", Deathmatch},
    {"new sounds", Sounds},
    {"sounds", Sounds},
    {"new graphics", Graphics},
    {"graphics", Graphics},
    {"new music", Music},
    {"music", Music},
    {"sound track", Music},
    {"soundtrack", Music},
    {"description", Description},
    {"general description", Description},
    {"map description", Description},
    {"additional credits to", Credits},
    {"additional credits", Credits},
    {"advanced engine needed", OtherLabel},
    {"archive maintainer", OtherLabel},
    {"author", Author},
    {"author(s)", Author},
    {"authors", Author},
    {"base", Base},
    {"bbs numbers", OtherLabel},
    {"build time", BuildTime},
    {"construction time", BuildTime},
    {"copy information", OtherLabel},
    {"credits", Credits},
    {"date finished", ReleaseDate},
    {"dehacked/bex patch", Dehacked},
    {"demos", Demos},
    {"demos replaced", Demos},
    {"difficulty settings", Difficulty},
    {"e-mail address", Email},
    {"editor(s) used", Editors},
    {"editors used", Editors},
    {"email address", Email},
    {"ftp sites", OtherLabel},
    {"game", Game},
    {"home page", OtherLabel},
    {"known bugs", Bugs},
    {"may not run with", MayNotRunWith},
    {"may not run with...", MayNotRunWith},
    {"misc. author info", AuthorInfo},
    {"new levels", NewLevels},
    {"other", OtherLabel},
    {"other files by author", OtherFiles},
    {"other files required", FilesRequired},
    {"other game styles", OtherStyles},
    {"primary purpose", OtherLabel},
    {"release date", ReleaseDate},
    {"special thanks to", Credits},
    {"tested with", TestedWith},
    {"thanks to", Credits},
    {"update to", OtherLabel},
    {"version", OtherLabel},
    {"web page", OtherLabel},
    {"web sites", OtherLabel},
    {"where to get", WhereToGet},
};

// The labels by a hash of their text, in open addressing: the index into kLabels, or -1.
constexpr std::uint32_t kFnvPrime = 16777619u;
// fieldOfLabel repeats this step on the folded characters, so a change here must be made there
// too, or lookups probe from the wrong slot.
constexpr std::uint32_t labelHash(std::string_view text) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : text) {
    hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
  }
  return hash;
}
constexpr std::size_t kLabelSlots = 256;
// Keeps more than half of the slots empty, so probe runs stay short and a lookup of an unknown
// label always meets a -1 that ends it.
static_assert(std::size(kLabels) < kLabelSlots / 2);
// -1 marks a free slot because 0 is a valid index. A label whose slot is taken moves to the next
// free one, wrapping from 255 to 0; the lookup walks the same way.
constexpr auto kLabelsByHash = [] {
  std::array<std::int16_t, kLabelSlots> slots{};
  slots.fill(-1);
  for (std::size_t i = 0; i < std::size(kLabels); ++i) {
    std::size_t slot = labelHash(kLabels[i].text) % kLabelSlots;
    while (slots[slot] != -1) {
      slot = (slot + 1) % kLabelSlots;
    }
    slots[slot] = static_cast<std::int16_t>(i);
  }
  return slots;
}();

// Also the size of the folding buffer, which is why longer labels are turned away before any
// character is copied.
constexpr std::size_t kLongestLabel = 40;

// The field of a known label, OtherLabel for another of the template's labels, or NoLabel.
Field fieldOfLabel(std::string_view label) {
  if (label.size() > kLongestLabel) {
    return NoLabel;
  }
  // Folded and hashed in one pass, as labelHash hashes.
  std::array<char, kLongestLabel> folded;
  // The hash of the empty text is the starting value of the hash.
  std::uint32_t hash = labelHash({});
  for (std::size_t i = 0; i < label.size(); ++i) {
    folded[i] = asciiLower(label[i]);
    hash = (hash ^ static_cast<unsigned char>(folded[i])) * kFnvPrime;
  }
  const std::string_view key(folded.data(), label.size());
  for (std::size_t slot = hash % kLabelSlots; kLabelsByHash[slot] != -1;
       slot = (slot + 1) % kLabelSlots) {
    const Label& known = kLabels[kLabelsByHash[slot]];
    // Different labels can share a slot or a probe run, so the text itself decides.
    if (known.text == key) {
      return known.field;
    }
  }
  return NoLabel;
}

// A line drawn across the file to part its sections: "=====", "-----", or box drawing in a
// code page (one byte repeated) or in UTF-8 (one three-byte character repeated).
bool isRuler(std::string_view text) {
  // Only the first three bytes are compared, so a ruler may change its pattern further on. A dot
  // is not among the marks, which keeps "...right?" as text, and "==" is too short.
  if (text.size() >= 3 && text[0] == text[1] && text[1] == text[2]) {
    const char c = text[0];
    return c == '=' || c == '-' || c == '_' || c == '*' || c == '~' || c == '#' ||
           static_cast<unsigned char>(c) >= 0x80;
  }
  return text.size() >= 9 && text[0] == '\xE2' && text.substr(0, 3) == text.substr(3, 3) &&
         text.substr(0, 3) == text.substr(6, 3);
}

}  // namespace

std::string_view trimmedBlanks(std::string_view text) {
  std::size_t first = 0;
  std::size_t end = text.size();
  while (first < end && text[first] == ' ') {
    ++first;
  }
  while (end > first && text[end - 1] == ' ') {
    --end;
  }
  return text.substr(first, end - first);
}

// `line` must be the one labelLineOf was given, since `colon` is an index into it. A colon at the
// very end gives an empty value.
std::string_view LabelLine::valueIn(std::string_view line) const {
  return trimmedBlanks(line.substr(colon + 1));
}

// The result views either `line` or `expanded`, so it holds only until that one changes.
std::string_view tabsExpanded(std::string_view line, std::string& expanded) {
  if (line.find('\t') == std::string_view::npos) {
    return line;
  }
  expanded.clear();
  for (const char c : line) {
    if (c == '\t') {
      // With 2 bytes written this adds 6 blanks; with 8 it adds a full 8, so a tab always adds at
      // least one.
      expanded.append(kTabStop - expanded.size() % kTabStop, ' ');
    } else {
      expanded.push_back(c);
    }
  }
  return expanded;
}

LabelLine labelLineOf(std::string_view line) {
  if (line.empty() || line[0] == ' ') {
    return {};
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) {
    return {};
  }
  std::string_view label = line.substr(0, colon);
  // Taken before the trimming below removes the blanks. "Player load    :" becomes OtherLabel this
  // way, while "Titles :" with its single blank stays NoLabel.
  const bool padded = label.ends_with("  ");
  // For a label of stars alone the search gives npos; the min turns that into the label's size, as
  // remove_prefix must not go past the end.
  label.remove_prefix(std::min(label.find_first_not_of('*'), label.size()));
  label = trimmedBlanks(label);
  if (label.empty()) {
    return {};
  }
  const Field field = fieldOfLabel(label);
  return {field == NoLabel && padded ? OtherLabel : field, colon};
}

bool continuationText(std::string_view line, std::string_view& text) {
  LabelLine label;
  return continuationText(line, text, label);
}

// `text` and `label` are set even when the result is false.
bool continuationText(std::string_view line, std::string_view& text, LabelLine& label) {
  text = trimmedBlanks(line);
  // A blank line is no label line, as labelLineOf says too.
  label = text.empty() ? LabelLine{} : labelLineOf(line);
  if (text.empty() || label.field != NoLabel || isRuler(text)) {
    return false;
  }
  // A line with nothing but an indented colon still continues the value, with empty text.
  if (text[0] == ':') {
    text = trimmedBlanks(text.substr(1));
  }
  return true;
}

}  // namespace wadroll::loose

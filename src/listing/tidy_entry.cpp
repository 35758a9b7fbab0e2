/*
 * Reads one description file line by line into a WadEntry, tolerating the many ways people fill in
 * the template. Each line has its tabs expanded and is then tried as description text, if a
 * description is open, and as a label line; the label is looked up in a hash table built at
 * compile time. The first line for a field settles it, and reading stops once every field is
 * settled and no description is open. Play modes and new content are only noted during the reading
 * and become flags at the end, in a fixed order.
 */
#include "listing/tidy_entry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>

#include "listing/extract_entry.h"
#include "textio/ascii.h"
#include "textio/text_reader.h"

namespace wadroll {
namespace {

using tidy::descriptionText;
using tidy::Field;
using tidy::kTabStop;
using tidy::LabelLine;
using tidy::labelLineOf;
using tidy::tabsExpanded;
using enum tidy::Field;

// The text has to be lower case, because a lookup folds the label from the file and not this one.
struct Label {
  std::string_view text;  // lower case, blanks inside as written
  Field field;
};

// The wordings of the template's labels in the description files of real releases, from the
// first template of 1994 to the one in use today.
constexpr Label kLabels[] = {
    {"title", kTitle},
    {"filename", kFileName},
    {"file name", kFileName},
    {"episode and level #", kEpisode},
    {"episode", kEpisode},
    {"episode #", kEpisode},
    {"map #", kEpisode},
    {"level #", kEpisode},
    {"single player", kSinglePlayer},
    {"cooperative", kCooperative},
    {"cooperative 2-4 player", kCooperative},
    {"cooperative 2-8 player", kCooperative},
    {"coop", kCooperative},
    {"co-op", kCooperative},
    {"deathmatch", kDeathmatch},
    {"deathmatch 2-4 player", kDeathmatch},
    {"deathmatch 2-6 player", kDeathmatch},
    {"deathmatch 2-8 player", kDeathmatch},
    {"deathmatch 3-6 player", kDeathmatch},
    {"deathmatch 4-8 player", kDeathmatch},
    {"new sounds", kNewSounds},
    {"sounds", kNewSounds},
    {"new graphics", kNewGraphics},
    {"graphics", kNewGraphics},
    {"new music", kNewMusic},
    {"music", kNewMusic},
    {"sound track", kNewMusic},
    {"soundtrack", kNewMusic},
    {"description", kDescription},
    {"general description", kDescription},
    {"map description", kDescription},
    {"additional credits to", kOtherLabel},
    {"additional credits", kOtherLabel},
    {"advanced engine needed", kOtherLabel},
    {"archive maintainer", kOtherLabel},
    {"author", kOtherLabel},
    {"author(s)", kOtherLabel},
    {"authors", kOtherLabel},
    {"base", kOtherLabel},
    {"bbs numbers", kOtherLabel},
    {"build time", kOtherLabel},
    {"construction time", kOtherLabel},
    {"copy information", kOtherLabel},
    {"credits", kOtherLabel},
    {"date finished", kOtherLabel},
    {"dehacked/bex patch", kOtherLabel},
    {"demos", kOtherLabel},
    {"demos replaced", kOtherLabel},
    {"difficulty settings", kOtherLabel},
    {"e-mail address", kOtherLabel},
    {"editor(s) used", kOtherLabel},
    {"editors used", kOtherLabel},
    {"email address", kOtherLabel},
    {"ftp sites", kOtherLabel},
    {"game", kOtherLabel},
    {"home page", kOtherLabel},
    {"known bugs", kOtherLabel},
    {"may not run with", kOtherLabel},
    {"may not run with...", kOtherLabel},
    {"misc. author info", kOtherLabel},
    {"new levels", kOtherLabel},
    {"other", kOtherLabel},
    {"other files by author", kOtherLabel},
    {"other files required", kOtherLabel},
    {"other game styles", kOtherLabel},
    {"primary purpose", kOtherLabel},
    {"release date", kOtherLabel},
    {"special thanks to", kOtherLabel},
    {"tested with", kOtherLabel},
    {"thanks to", kOtherLabel},
    {"update to", kOtherLabel},
    {"version", kOtherLabel},
    {"web page", kOtherLabel},
    {"web sites", kOtherLabel},
    {"where to get", kOtherLabel},
};

// The labels by a hash of their text, in open addressing: the index into kLabels, or -1.
constexpr std::uint32_t kFnvPrime = 16777619u;
// The hash of an empty text is the starting value, which fieldOfLabel uses to begin its own
// running hash.
constexpr std::uint32_t labelHash(std::string_view text) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : text) {
    hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
  }
  return hash;
}
constexpr std::size_t kLabelSlots = 256;
// Keeps more than half the slots empty, so probing soon meets a -1. Without an empty slot, the
// search for an unknown label would not end.
static_assert(std::size(kLabels) < kLabelSlots / 2);
// A taken slot sends the label on to the next free one, wrapping from 255 to 0. If a text stood
// twice in kLabels, the earlier row would be found first and its field would win.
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

// The flag that each play-mode and new-content field adds, in the order the flags are joined.
struct Flag {
  Field field;
  std::string_view text;
  std::string WadEntry::*target;
  bool (*isOn)(std::string_view value);
};
// Indexed by field - kSinglePlayer.
constexpr Flag kFlags[] = {
    {kSinglePlayer, "S ", &WadEntry::playModes, isYesAnswer},
    {kCooperative, "C ", &WadEntry::playModes, isYesAnswer},
    {kDeathmatch, "D ", &WadEntry::playModes, isYesAnswer},
    {kNewSounds, "NS ", &WadEntry::newContent, namesNewContent},
    {kNewGraphics, "NG ", &WadEntry::newContent, namesNewContent},
    {kNewMusic, "NM ", &WadEntry::newContent, namesNewContent},
};

// Checks the two ends of the table. The rows between them must also keep the order of the enum,
// since a field's row is found by subtraction: kDeathmatch is 5 and kSinglePlayer 3, so its row is
// 2.
static_assert(kFlags[0].field == kSinglePlayer && kFlags[5].field == kNewMusic);

// A label added to kLabels has to fit in this length, or fieldOfLabel turns it away before the
// lookup.
constexpr std::size_t kLongestLabel = 40;

constexpr bool isLetterOrDigit(char c) {
  return isAsciiLetter(c) || isAsciiDigit(c);
}

// Strips blanks only, so tabs have to be expanded beforehand. A text of nothing but blanks gives
// an empty view.
std::string_view trimmed(std::string_view text) {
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

bool beginsWithFolded(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
    if (asciiLower(text[i]) != lowerPrefix[i]) {
      return false;
    }
  }
  return true;
}

// The field of a known label, kOtherLabel for another of the template's labels, or kNoLabel.
Field fieldOfLabel(std::string_view label) {
  // Also keeps the loop below within the folded buffer.
  if (label.size() > kLongestLabel) {
    return kNoLabel;
  }
  // Folded and hashed in one pass, as labelHash hashes.
  std::array<char, kLongestLabel> folded;
  // These steps must stay the same as those in labelHash; otherwise the search would start at the
  // wrong slot and miss known labels.
  std::uint32_t hash = labelHash({});
  for (std::size_t i = 0; i < label.size(); ++i) {
    folded[i] = asciiLower(label[i]);
    hash = (hash ^ static_cast<unsigned char>(folded[i])) * kFnvPrime;
  }
  const std::string_view key(folded.data(), label.size());
  // Different labels can share a slot, so the texts are compared until one matches or an empty
  // slot shows that the label is unknown.
  for (std::size_t slot = hash % kLabelSlots; kLabelsByHash[slot] != -1;
       slot = (slot + 1) % kLabelSlots) {
    const Label& known = kLabels[kLabelsByHash[slot]];
    if (known.text == key) {
      return known.field;
    }
  }
  return kNoLabel;
}

// A line drawn across the file to part its sections: "=====", "-----", or box drawing in a
// code page (one byte repeated) or in UTF-8 (one three-byte character repeated).
bool isRuler(std::string_view text) {
  // Only the first three bytes are compared, so a ruler may have other text after its opening
  // marks.
  if (text.size() >= 3 && text[0] == text[1] && text[1] == text[2]) {
    const char c = text[0];
    return c == '=' || c == '-' || c == '_' || c == '*' || c == '~' || c == '#' ||
           static_cast<unsigned char>(c) >= 0x80;
  }
  return text.size() >= 9 && text[0] == '\xE2' && text.substr(0, 3) == text.substr(3, 3) &&
         text.substr(0, 3) == text.substr(6, 3);
}

}  // namespace

// Takes the same line that labelLineOf was given, since colon is an offset into it. A colon in
// last place gives an empty value, but an offset past the end of a shorter line makes substr
// throw.
std::string_view tidy::LabelLine::valueIn(std::string_view line) const {
  return trimmed(line.substr(colon + 1));
}

std::string_view tidy::tabsExpanded(std::string_view line, std::string& expanded) {
  if (line.find('\t') == std::string_view::npos) {
    return line;
  }
  expanded.clear();
  for (const char c : line) {
    if (c == '\t') {
      // Fills up to the next multiple of 8, counted in bytes: after "Title" it adds 3 blanks, and
      // at column 8 it adds a full 8. The returned view points into expanded and lasts until the
      // next call that fills it.
      expanded.append(kTabStop - expanded.size() % kTabStop, ' ');
    } else {
      expanded.push_back(c);
    }
  }
  return expanded;
}

LabelLine tidy::labelLineOf(std::string_view line) {
  if (line.empty() || line[0] == ' ') {
    return {};
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) {
    return {};
  }
  std::string_view label = line.substr(0, colon);
  // Looked at before trimming, which removes the blanks it depends on. An unknown "Weather     :
  // rain" counts as a template line, while "Note: bring a key" may still be description text.
  const bool padded = label.ends_with("  ");
  // A label made of stars alone gives npos, which min turns into the label's size, leaving it
  // empty.
  label.remove_prefix(std::min(label.find_first_not_of('*'), label.size()));
  label = trimmed(label);
  if (label.empty()) {
    return {};
  }
  const Field field = fieldOfLabel(label);
  return {field == kNoLabel && padded ? kOtherLabel : field, colon};
}

bool tidy::descriptionText(std::string_view line, std::string_view& text) {
  text = trimmed(line);
  // The label test needs the untrimmed line, because indentation is what marks a colon as part of
  // the text. The ruler test takes the trimmed one, so an indented ruler ends the description too.
  if (text.empty() || labelLineOf(line).field != kNoLabel || isRuler(text)) {
    return false;
  }
  if (text[0] == ':') {
    text = trimmed(text.substr(1));
  }
  return true;
}

bool isYesAnswer(std::string_view value) {
  return (beginsWithFolded(value, "y") && !beginsWithFolded(value, "yes/no")) ||
         beginsWithFolded(value, "designed for");
}

bool namesNewContent(std::string_view value) {
  if (isYesAnswer(value)) {
    return true;
  }
  // "Yes/No" has to be turned away again here: isYesAnswer refused it, but its first word "yes" is
  // not among the no words.
  if (value.empty() || !isLetterOrDigit(value[0]) || beginsWithFolded(value, "yes/no")) {
    return false;
  }
  // Takes the whole first word, so "N/A" gives "n" and counts as no, while "Nova theme" gives
  // "nova" and counts as content. "3 new tracks" gives an empty word, which is no refusal either.
  std::size_t wordEnd = 0;
  while (wordEnd < value.size() && isAsciiLetter(value[wordEnd])) {
    ++wordEnd;
  }
  std::string word(value.substr(0, wordEnd));
  for (char& c : word) {
    c = asciiLower(c);
  }
  constexpr std::string_view kNoWords[] = {"no", "none", "nope", "not", "nothing", "n", "na"};
  for (const std::string_view no : kNoWords) {
    if (word == no) {
      return false;
    }
  }
  return true;
}

void extractTidyEntry(FileTable& files, std::string_view entryPath, WadEntry& entry) {
  resetEntry(entry);
  files.close(kDescriptionChannel);
  TextReader& reader = files.openForReading(entryPath, kDescriptionChannel);

  // One bit for each of the ten fields, 1023 in all. A bit is cleared once its field has been met.
  constexpr unsigned kAllFields = (1u << kFieldCount) - 1;
  unsigned unsettled = kAllFields;
  std::array<bool, kFieldCount> on{};
  // While the description is being read: the slot the next line fills, else 0.
  std::size_t nextSlot = 0;
  // The description line had no text of its own, so blank lines before its text are skipped.
  bool awaitingText = false;
  std::string expanded;

  // An open description keeps the loop going even when no field is left to find.
  while ((unsettled != 0 || nextSlot != 0) && !reader.atEnd()) {
    const std::string_view line = tabsExpanded(reader.readLine(), expanded);
    if (nextSlot != 0) {
      std::string_view text;
      if (descriptionText(line, text)) {
        // The first text goes into slot 0, left empty by the label line, and nextSlot stays 1 for
        // the line after it.
        if (awaitingText) {
          entry.description[0].assign(text);
          awaitingText = false;
        } else {
          entry.description[nextSlot].assign(text);
          // Filling the last slot sets nextSlot to 0, which closes the description; further lines
          // are then only tried as labels.
          nextSlot = nextSlot + 1 < DescriptionSlots ? nextSlot + 1 : 0;
        }
        continue;
      }
      if (awaitingText && trimmed(line).empty()) {
        continue;
      }
      // The line that ended the description goes on to the label check below, so a label directly
      // under the paragraph is not lost.
      nextSlot = 0;
    }
    const LabelLine labelled = labelLineOf(line);
    // The range is tested first because kOtherLabel and kNoLabel have no bit in the mask. A second
    // line for a settled field is skipped, even if the first had no value.
    if (labelled.field >= kFieldCount || (unsettled & (1u << labelled.field)) == 0) {
      continue;
    }
    unsettled &= ~(1u << labelled.field);
    const std::string_view value = labelled.valueIn(line);
    switch (labelled.field) {
      case kTitle:
        entry.title.assign(value);
        break;
      case kFileName:
        entry.fileName.assign(value);
        break;
      case kEpisode:
        // An unanswered episode line says no more than a missing one.
        if (!value.empty()) {
          entry.episode.assign(value);
        }
        break;
      case kDescription:
        entry.description[0].assign(value);
        nextSlot = 1;
        awaitingText = value.empty();
        break;
      default:
        // Only the fields from kSinglePlayer to kNewMusic get here, so the index runs from 0 to 5.
        on[labelled.field] = kFlags[labelled.field - kSinglePlayer].isOn(value);
        break;
    }
  }

  // Added after the reading so that the flags follow the table and not the file: Deathmatch above
  // Single Player still adds "S D ".
  for (const Flag& flag : kFlags) {
    if (on[flag.field]) {
      (entry.*flag.target).append(flag.text);
    }
  }
}

}  // namespace wadroll

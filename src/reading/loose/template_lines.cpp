/*
 * Tells what a line of the template is: a label line and its field, more text for the value above,
 * a ruler or a heading. Label lines and headings both end in fieldOfLabel, which tries a hash
 * table laid out at compile time and then, when reading by words, a map from normalised words to
 * fields that is built on first use. Neither changes once built. continuationText asks labelLineOf
 * and isRuler in turn and takes what both leave. Lines must go through tabsExpanded first, because
 * only a blank counts as indentation here.
 */
#include "reading/loose/template_lines.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <unordered_map>

#include "text/ascii.h"

namespace wadroll::loose {
namespace {

using enum Field;

// In kLabels the text has to be lower case, because fieldOfWording folds the label it looks up but
// compares it with this text as it stands.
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
    {"advanced engine needed", Engine},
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
    {"home page", Homepage},
    {"known bugs", Bugs},
    {"may not run with", MayNotRunWith},
    {"may not run with...", MayNotRunWith},
    {"misc. author info", AuthorInfo},
    {"new levels", NewLevels},
    {"other", OtherLabel},
    {"other files by author", OtherFiles},
    {"other files required", FilesRequired},
    {"other game styles", OtherStyles},
    {"primary purpose", Purpose},
    {"release date", ReleaseDate},
    {"special thanks to", Credits},
    {"tested with", TestedWith},
    {"thanks to", Credits},
    {"update to", OtherLabel},
    {"version", OtherLabel},
    {"web page", Homepage},
    {"web sites", OtherLabel},
    {"where to get", WhereToGet},
};

// More wordings of real files, which only the reading by words knows; each stands for every
// spelling with its words ("E-Mail", "EMAIL", "Email Address(es)", "e-mail addresses"). Where
// its words are also those of a wording above, this row's field is the one they mean.
constexpr Label kWordLabels[] = {
    {"engine", Engine},
    {"engine needed", Engine},
    {"engines needed", Engine},
    {"source port", Engine},
    {"source port required", Engine},
    {"ports utilized", Engine},
    {"port", Engine},
    {"doom port", Engine},
    {"requires", Engine},
    {"purpose", Purpose},
    {"wad info", Description},
    {"misc. wad info", Description},
    {"initial release", ReleaseDate},
    {"development time", BuildTime},
    {"development timeline", BuildTime},
    {"original release", ReleaseDate},
    {"email", Email},
    {"email addresses", Email},
    {"maps replaced", Map},
    {"levels replaced", Map},
    {"map number", Map},
    {"map", Map},
    {"level", Map},
    {"levels", Map},
    {"episode and level", Map},
    {"date completed", ReleaseDate},
    {"date released", ReleaseDate},
    {"completion date", ReleaseDate},
    {"date of release", ReleaseDate},
    {"release", ReleaseDate},
    {"released", ReleaseDate},
    {"date", ReleaseDate},
    {"bugs", Bugs},
    {"known bug", Bugs},
    {"special thanks", Credits},
    {"thx goes to", Credits},
    {"thanks", Credits},
    {"additional thanks to", Credits},
    {"credits & special thx", Credits},
    {"special thx", Credits},
    {"testing", Credits},
    {"coop testing", Credits},
    {"additionnal credits to", Credits},
    {"testers", Credits},
    {"play testers", Credits},
    {"playtesters", Credits},
    {"beta testers", Credits},
    {"editor used", Editors},
    {"editors", Editors},
    {"tools used", Editors},
    {"iwad", Game},
    {"iwad needed", Game},
    {"iwad required", Game},
    {"game version required", Game},
    {"authors & contributors", Author},
    {"file name", FileName},
    {"homepage", Homepage},
    {"web site", Homepage},
    {"website", Homepage},
    {"copyright / permissions", Permissions},
    {"copyright", Permissions},
    {"permissions", Permissions},
    {"license", Permissions},
    {"licence", Permissions},
};

// The labels by a hash of their text, in open addressing: the index into kLabels, or -1.
constexpr std::uint32_t kFnvPrime = 16777619u;
// The unsigned product wraps by definition, and the cast keeps a byte of 0x80 or more from being
// sign-extended into the upper bits. fieldOfWording repeats this step in its own loop, so a change
// here must be made there too, or its lookups miss.
constexpr std::uint32_t labelHash(std::string_view text) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : text) {
    hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
  }
  return hash;
}
constexpr std::size_t kLabelSlots = 256;
// Keeps more than half of the slots at -1. The probing loops rely on it: filling the table needs a
// free slot, and the search for an unknown label ends only at one.
static_assert(std::size(kLabels) < kLabelSlots / 2);
constexpr auto kLabelsByHash = [] {
  std::array<std::int16_t, kLabelSlots> slots{};
  slots.fill(-1);
  // A row whose slot is taken moves on to the next free one, from slot 255 back to 0. The lookup
  // must step in the same way to find it.
  for (std::size_t i = 0; i < std::size(kLabels); ++i) {
    std::size_t slot = labelHash(kLabels[i].text) % kLabelSlots;
    while (slots[slot] != -1) {
      slot = (slot + 1) % kLabelSlots;
    }
    slots[slot] = static_cast<std::int16_t>(i);
  }
  return slots;
}();

// Sizes the folding buffer and also parts labels from sentences: a longer text names no field in
// either wording. A row of kLabels longer than this could never be found.
constexpr std::size_t kLongestLabel = 40;

// The field of a wording of the table, letter case aside, or NoLabel.
Field fieldOfWording(std::string_view label) {
  if (label.size() > kLongestLabel) {
    return NoLabel;
  }
  // Folded and hashed in one pass, as labelHash hashes.
  std::array<char, kLongestLabel> folded;
  // The hash of the empty text is the start value of FNV-1a, so the loop carries on from where
  // labelHash would begin.
  std::uint32_t hash = labelHash({});
  for (std::size_t i = 0; i < label.size(); ++i) {
    folded[i] = asciiLower(label[i]);
    hash = (hash ^ static_cast<unsigned char>(folded[i])) * kFnvPrime;
  }
  const std::string_view key(folded.data(), label.size());
  // Different labels can share a slot, so the text itself decides. A slot of -1 ends the run: had
  // the label been in the table, it would have been placed there at the latest.
  for (std::size_t slot = hash % kLabelSlots; kLabelsByHash[slot] != -1;
       slot = (slot + 1) % kLabelSlots) {
    const Label& known = kLabels[kLabelsByHash[slot]];
    if (known.text == key) {
      return known.field;
    }
  }
  return NoLabel;
}

constexpr bool isRuleMark(char c) {
  return c == '=' || c == '-' || c == '_' || c == '*' || c == '~' || c == '#';
}

// Ends a word as a singular: "addresses" "address", "bugs" "bug", "utilities" "utility"; "ss",
// "us" and "is" are no plural ends, and a word of three letters or fewer stays.
void singular(std::string& word) {
  // The length test keeps short words such as "bus" or "his" whole. Labels and table rows both
  // pass through here, so an odd singular does no harm as long as both sides get the same one.
  if (word.size() <= 3 || word.back() != 's') {
    return;
  }
  // The longer endings are tried first: "utilities" would otherwise lose only its "s" and become
  // "utilitie", and "addresses" would become "addresse".
  if (word.ends_with("ies")) {
    word.replace(word.size() - 3, 3, "y");
  } else if (word.ends_with("sses")) {
    word.resize(word.size() - 2);
  } else if (!word.ends_with("ss") && !word.ends_with("us") && !word.ends_with("is")) {
    word.pop_back();
  }
}

// Every wording's words and the field they mean: kWordLabels first, so that their field wins.
const std::unordered_map<std::string, Field>& fieldsByWords() {
  // Made on the first call and never destroyed, so the reference handed out stays good until the
  // program ends.
  static const auto* const byWords = [] {
    auto* map = new std::unordered_map<std::string, Field>();
    // emplace leaves a key that is already there alone, so the order of the two loops decides.
    // "web site" here gives Homepage, and "web sites" in kLabels, which comes down to the same
    // words, cannot turn it into OtherLabel.
    for (const Label& label : kWordLabels) {
      map->emplace(labelWords(label.text), label.field);
    }
    for (const Label& label : kLabels) {
      map->emplace(labelWords(label.text), label.field);
    }
    return map;
  }();
  return *byWords;
}

}  // namespace

std::string labelWords(std::string_view label) {
  std::string words;
  std::string word;
  const auto endWord = [&] {
    if (word.empty()) {
      return;
    }
    singular(word);
    if (!words.empty()) {
      words += ' ';
    }
    words += word;
    word.clear();
  };
  for (std::size_t i = 0; i < label.size(); ++i) {
    const char c = label[i];
    // Bytes from 0x80 up count as parts of a word, so a name with accented letters is not broken
    // apart, whatever its encoding.
    if (isAsciiLetter(c) || isAsciiDigit(c) || static_cast<unsigned char>(c) >= 0x80) {
      word += asciiLower(c);
      continue;
    }
    // A hyphen or apostrophe vanishes only with a word before it and a letter or digit right after
    // it: "e-mail" gives "email" and "2-4" gives "24", while "a - b" stays two words.
    const bool between = !word.empty() && i + 1 < label.size() &&
                         (isAsciiLetter(label[i + 1]) || isAsciiDigit(label[i + 1]));
    if ((c == '-' || c == '\'') && between) {
      continue;
    }
    if (c == '(') {
      std::string inside;
      const std::size_t close = label.find(')', i);
      // The distance from "(" to ")" is 2 for "(s)" and 3 for "(es)", so anything longer is not
      // even looked at. An unclosed or other parenthesis just ends the word.
      if (close != std::string_view::npos && close - i <= 3) {
        for (std::size_t k = i + 1; k < close; ++k) {
          inside += asciiLower(label[k]);
        }
        if (inside == "s" || inside == "es") {
          // Goes on after the closing mark without ending the word, so "author(s)" yields
          // "author".
          i = close;
          continue;
        }
      }
    }
    endWord();
  }
  endWord();
  return words;
}

Field fieldOfLabel(std::string_view label, Wording wording) {
  // The wording as written goes first in both modes, so "Web sites" is OtherLabel even when read
  // by words, although its words alone would mean Homepage.
  const Field field = fieldOfWording(label);
  if (field != NoLabel || wording == Wording::Exact || label.size() > kLongestLabel) {
    return field;
  }
  const auto& byWords = fieldsByWords();
  const auto found = byWords.find(labelWords(label));
  return found == byWords.end() ? NoLabel : found->second;
}

// Compares whole words: "Other files by" becomes "other file by" and begins "other file by
// author". A complete label fails unless a longer wording starts with it, as "map" starts "map
// number".
bool startsALabel(std::string_view line) {
  const std::string words = labelWords(line);
  if (words.empty() || line.find(':') != std::string_view::npos || line.size() > kLongestLabel) {
    return false;
  }
  const auto& byWords = fieldsByWords();
  // A hash map cannot look up by prefix, so this walks all its entries. The blank required after
  // the prefix stops "advanced eng" from matching "advanced engine needed".
  return std::ranges::any_of(byWords, [&](const auto& entry) {
    return entry.first.size() > words.size() && entry.first.starts_with(words) &&
           entry.first[words.size()] == ' ';
  });
}

Field fieldOfHeading(std::string_view line) {
  const std::string_view text = trimmedBlanks(line);
  // Two marks or more before the words, or one on each side ("* Copyright / Permissions *").
  if (text.size() < 5 || !isRuleMark(text[0]) ||
      (text[1] != text[0] && text.back() != text[0])) {
    return NoLabel;
  }
  // The words between the marks: "===== Description =====", "-- Credits --".
  const std::size_t begin = text.find_first_not_of(std::string_view("=-_*~#[] "));
  if (begin == std::string_view::npos) {
    return NoLabel;
  }
  // Trims the far end in the same way, and a colon with it, so "== Credits: ==" comes down to
  // "Credits". The bound at `begin` keeps the length from going below zero.
  std::size_t end = text.size();
  while (end > begin && (isRuleMark(text[end - 1]) || text[end - 1] == ' ' ||
                         text[end - 1] == ']' || text[end - 1] == ':')) {
    --end;
  }
  const Field field = fieldOfLabel(text.substr(begin, end - begin), Wording::Words);
  // OtherLabel fills no field, so a heading such as "== Version ==" names none.
  return field == OtherLabel ? NoLabel : field;
}

bool isRuler(std::string_view text, Wording wording) {
  // Three equal characters at the start settle the matter here, whichever way it goes. Read
  // exactly, the rest of the line is not looked at, so "=== text" is a ruler; read by words, a
  // single ASCII letter or digit makes it text.
  if (text.size() >= 3 && text[0] == text[1] && text[1] == text[2]) {
    const char c = text[0];
    // Read by words, a line of words between marks ("*** PLAY ON HMP ***") is text.
    return (isRuleMark(c) || static_cast<unsigned char>(c) >= 0x80) &&
           (wording == Wording::Exact ||
            std::ranges::none_of(text, [](char t) { return isAsciiLetter(t) || isAsciiDigit(t); }));
  }
  // Box drawing in UTF-8 takes three bytes a character, the first of them E2, so equal neighbours
  // show only at steps of three: bytes 0 to 2, 3 to 5 and 6 to 8 must match.
  if (text.size() >= 9 && text[0] == '\xE2' && text.substr(0, 3) == text.substr(3, 3) &&
      text.substr(0, 3) == text.substr(6, 3)) {
    return true;
  }
  if (wording == Wording::Exact || text.empty() || !isRuleMark(text[0])) {
    return false;
  }
  // "_ ____ _ _ _", "= = = = =": one mark, in runs parted by blanks.
  std::size_t marks = 0;
  // Counts the marks and not the runs: "_ ____ _ _ _" has 8 and is a ruler, "= = = =" has 4 and
  // stays text. Any other character but a blank makes the line text at once.
  for (const char c : text) {
    if (c == text[0]) {
      ++marks;
    } else if (c != ' ') {
      return false;
    }
  }
  return marks >= 5;
}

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

// Meant for the line that labelLineOf found the label in. A colon at the very end gives an empty
// value, but on an empty line the default colon of 0 would make substr throw.
std::string_view LabelLine::valueIn(std::string_view line) const {
  return trimmedBlanks(line.substr(colon + 1));
}

// The result may point into `expanded`, so it lasts only until that string changes or goes away.
// `line` must not itself be a view of `expanded`, which is cleared before the line is read.
std::string_view tabsExpanded(std::string_view line, std::string& expanded) {
  if (line.find('\t') == std::string_view::npos) {
    return line;
  }
  expanded.clear();
  for (const char c : line) {
    if (c == '\t') {
      // The length so far is the column, which is why `expanded` has to start empty. After
      // "Title", at 5, a tab adds 3 blanks; at 8 the next adds a full 8.
      expanded.append(kTabStop - expanded.size() % kTabStop, ' ');
    } else {
      expanded.push_back(c);
    }
  }
  return expanded;
}

LabelLine labelLineOf(std::string_view line, Wording wording) {
  if (line.empty() || line[0] == ' ') {
    return {};
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) {
    return {};
  }
  // Padding has to be told before the trimming below takes it away. Two blanks before the colon
  // are enough, while the one in "Title : x" is not.
  std::string_view label = line.substr(0, colon);
  // Read by words, dots may pad it out as well ("Frobnication......: high").
  const bool padded =
      label.ends_with("  ") || (wording == Wording::Words && trimmedBlanks(label).ends_with(".."));
  // A label made of stars alone finds no other character, and the minimum turns that npos into its
  // whole length, leaving an empty label.
  label.remove_prefix(std::min(label.find_first_not_of('*'), label.size()));
  label = trimmedBlanks(label);
  if (label.empty()) {
    return {};
  }
  const Field field = fieldOfLabel(label, wording);
  // The colon is also set when the field is NoLabel, as for "Note: it floods.", so the field alone
  // tells whether this is a label line.
  return {field == NoLabel && padded ? OtherLabel : field, colon};
}

bool continuationText(std::string_view line, std::string_view& text, Wording wording) {
  LabelLine label;
  return continuationText(line, text, label, wording);
}

bool continuationText(std::string_view line, std::string_view& text, LabelLine& label,
                      Wording wording) {
  // `text` is set before any test, so it holds the trimmed line even when the result is false.
  text = trimmedBlanks(line);
  // A blank line is no label line, as labelLineOf says too.
  label = text.empty() ? LabelLine{} : labelLineOf(line, wording);
  // The label test sees the line with its indentation, since the first column matters to it; the
  // ruler test sees the trimmed text, so an indented rule ends a value too.
  if (text.empty() || label.field != NoLabel || isRuler(text, wording)) {
    return false;
  }
  // The length is tested before `text[1]` is read, so a lone ":" is a repeated colon as well. It
  // then carries the value on with an empty text, and the result is still true.
  const bool repeatedColon = text[0] == ':' && (wording == Wording::Exact || line[0] == ' ' ||
                                                text.size() == 1 || text[1] == ' ');
  if (repeatedColon) {
    text = trimmedBlanks(text.substr(1));
  }
  return true;
}

}  // namespace wadroll::loose

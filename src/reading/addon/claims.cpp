#include "reading/addon/claims.h"

#include <algorithm>
#include <optional>

#include "reading/addon/map_names.h"
#include "text/ascii.h"

namespace wadroll {
namespace {

bool holds(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    c = asciiLower(c);
  }
  return out;
}

std::string mapxxName(unsigned long number) {
  std::string digits = std::to_string(number);
  return "MAP" + std::string(digits.size() < 2 ? 2 - digits.size() : 0, '0') + digits;
}

std::string nameOf(const MapPlace& place) {
  return place.mapxx ? mapxxName(place.number)
                     : "E" + std::to_string(place.episode) + "M" + std::to_string(place.number);
}

// A word of the field: its letters and digits as written, and what parts it from the one before.
struct Word {
  std::string text;
  bool rangeBefore = false;  // a dash, "to" or "thru" before it
};

std::vector<Word> wordsOf(std::string_view field) {
  std::vector<Word> words;
  bool range = false;
  std::string word;
  const auto end = [&] {
    if (word.empty()) {
      return;
    }
    const std::string low = lowered(word);
    if (low == "to" || low == "thru" || low == "through") {
      range = !words.empty();
    } else {
      words.push_back({word, range});
      range = false;
    }
    word.clear();
  };
  for (const char c : field) {
    if (isAsciiLetter(c) || isAsciiDigit(c)) {
      word += c;
      continue;
    }
    end();
    if (c == '-' && !words.empty()) {
      range = true;
    } else if (c != ' ') {
      range = false;
    }
  }
  end();
  return words;
}

bool allDigits(std::string_view text) {
  return !text.empty() && text.size() <= 3 && std::ranges::all_of(text, isAsciiDigit);
}

// The map a word names: a MAPxx or ExMy name, or a number of the MAPxx row.
std::optional<MapPlace> placeOf(const Word& word, bool numbersAreMaps) {
  std::string upper = word.text;
  for (char& c : upper) {
    c = asciiUpper(c);
  }
  if (const std::optional<MapPlace> place = mapPlace(upper)) {
    return place;
  }
  if (numbersAreMaps && allDigits(word.text)) {
    return MapPlace{true, 0, std::stoul(word.text)};
  }
  return std::nullopt;
}

bool upperCase(std::string_view text) {
  return std::ranges::none_of(text, [](char c) { return c >= 'a' && c <= 'z'; });
}

// A lump name of the author's own: three to eight letters and digits, upper case as written,
// with a digit ("DM1") or in a field of such names alone ("TITLEMAP").
bool ownLumpName(std::string_view text, bool fieldOfNames) {
  return text.size() >= 3 && text.size() <= 8 && std::ranges::any_of(text, isAsciiLetter) &&
         upperCase(text) && (fieldOfNames || std::ranges::any_of(text, isAsciiDigit));
}

constexpr unsigned long kLongestRange = 100;

}  // namespace

std::string_view iwadOfGame(std::string_view game) {
  // "Doom ][" is Doom II too.
  std::string written(game);
  for (std::size_t at = written.find("]["); at != std::string::npos; at = written.find("][")) {
    written.replace(at, 2, "2");
  }
  // Letters and digits only, lower case, with where each word of the text began: a name counts
  // only from the start of a word, so that "GZDoom with DOOM2.WAD" is Doom II.
  std::string key;
  std::vector<bool> wordStarts;
  bool inWord = false;
  for (const char c : written) {
    const bool letter = isAsciiLetter(c) || isAsciiDigit(c);
    if (letter) {
      key += asciiLower(c);
      wordStarts.push_back(!inWord);
    }
    inWord = letter;
  }
  if (key.empty()) {
    return "";
  }
  // "Final Doom" says which of its two IWADs only by the name after it.
  for (std::size_t at = key.find("finaldoom"); at != std::string::npos;
       at = key.find("finaldoom", at)) {
    key.replace(at, 9, 9, '#');
  }
  // The game named first: "Doom 2 (compatible with Ultimate Doom, Plutonia, TNT)" is Doom II.
  // At the same place the longer name wins, "doom2" over "doom" and "freedoom" over both.
  constexpr struct {
    std::string_view name;
    std::string_view iwad;
  } kNames[] = {
      {"freedoom", "freedoom"}, {"plutonia", "plutonia"}, {"evilution", "tnt"},
      {"tnt", "tnt"},           {"doom2", "doom2"},       {"doomii", "doom2"},
      {"heretic", "heretic"},   {"hexen", "hexen"},       {"strife", "strife"},
      {"chex", "chex"},         {"doom", "doom"},
  };
  std::size_t first = std::string::npos;
  std::string_view iwad = "other";
  for (const auto& [name, named] : kNames) {
    std::size_t at = key.find(name);
    while (at != std::string::npos && !wordStarts[at]) {
      at = key.find(name, at + 1);
    }
    if (at < first) {
      first = at;
      iwad = named;
    }
  }
  return iwad;
}

std::string_view iwadOfMapsIn(std::string_view text) {
  bool mapxx = false;
  bool exmy = false;
  for (std::size_t i = 0; i + 4 <= text.size(); ++i) {
    if (i > 0 && (isAsciiLetter(text[i - 1]) || isAsciiDigit(text[i - 1]))) {
      continue;
    }
    const char c = asciiUpper(text[i]);
    if (c == 'M' && i + 5 <= text.size() && asciiUpper(text[i + 1]) == 'A' &&
        asciiUpper(text[i + 2]) == 'P' && isAsciiDigit(text[i + 3]) && isAsciiDigit(text[i + 4]) &&
        (i + 5 == text.size() || !isAsciiDigit(text[i + 5]))) {
      mapxx = true;
    } else if (c == 'E' && isAsciiDigit(text[i + 1]) && asciiUpper(text[i + 2]) == 'M' &&
               isAsciiDigit(text[i + 3])) {
      exmy = true;
    }
  }
  if (mapxx) {
    return "doom2";
  }
  if (exmy) {
    return holds(lowered(text), "heretic") ? "heretic" : "doom";
  }
  return "";
}

std::vector<std::string> mapsClaimedIn(std::string_view mapField, std::string_view iwad) {
  const std::vector<Word> words = wordsOf(mapField);
  // Bare numbers are maps only in a field of numbers and map names, for a game of MAPxx maps.
  const bool mapxxGame = iwad == "doom2" || iwad == "tnt" || iwad == "plutonia" ||
                         iwad == "freedoom" || iwad == "hexen" || iwad == "strife" || iwad.empty();
  const bool numbersAreMaps = mapxxGame && std::ranges::all_of(words, [](const Word& word) {
                                return allDigits(word.text) || placeOf(word, false).has_value();
                              });
  const bool fieldOfNames =
      std::ranges::all_of(words, [](const Word& word) { return upperCase(word.text); });
  std::vector<std::string> maps;
  const auto add = [&maps](std::string name) {
    if (std::ranges::find(maps, name) == maps.end()) {
      maps.push_back(std::move(name));
    }
  };
  std::optional<MapPlace> last;
  for (const Word& word : words) {
    std::optional<MapPlace> place = placeOf(word, numbersAreMaps);
    if (!place && last && word.rangeBefore && allDigits(word.text)) {
      // "MAP01-32", "E1M1-9": the end of the range in the first name's row.
      place = MapPlace{last->mapxx, last->episode, std::stoul(word.text)};
    }
    if (!place) {
      if (ownLumpName(word.text, fieldOfNames)) {
        add(word.text);
      }
      last.reset();
      continue;
    }
    if (last && word.rangeBefore && place->mapxx == last->mapxx &&
        place->episode == last->episode && place->number > last->number &&
        place->number - last->number <= kLongestRange) {
      for (unsigned long n = last->number + 1; n <= place->number; ++n) {
        add(nameOf(MapPlace{place->mapxx, place->episode, n}));
      }
      last.reset();
      continue;
    }
    add(nameOf(*place));
    last = place;
  }
  return maps;
}

OwnFile ownFileOf(const AddOn& addOn) {
  const auto baseName = [](std::string_view path) {
    const std::size_t cut = path.rfind('/');
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
  };
  if (!addOn.archive.path.empty()) {
    return {baseName(addOn.archive.path), addOn.archive.size};
  }
  if (!addOn.wad.empty()) {
    return {baseName(addOn.wad), addOn.wadSize};
  }
  return {baseName(addOn.path), addOn.size};
}

}  // namespace wadroll

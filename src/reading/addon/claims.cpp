#include "reading/addon/claims.h"

#include <algorithm>
#include <optional>
#include <utility>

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
  char before = ' ';
  for (const char c : field) {
    if (isAsciiLetter(c) || isAsciiDigit(c)) {
      word += c;
      before = c;
      continue;
    }
    end();
    // "MAP01-32", "Map01..09", "Map01 ==> Map32", "MAP01~05"; '=' of an arrow parts nothing.
    if ((c == '-' || c == '>' || c == '~' || (c == '.' && before == '.')) && !words.empty()) {
      range = true;
    } else if (c != ' ' && c != '=' && c != '.' && c != '\t') {
      range = false;
    }
    before = c;
  }
  end();
  // "MAP 01" and "Map 01" are MAP01.
  std::vector<Word> joined;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i + 1 < words.size() && lowered(words[i].text) == "map" && !words[i + 1].rangeBefore &&
        !words[i + 1].text.empty() && words[i + 1].text.size() <= 2 &&
        std::ranges::all_of(words[i + 1].text, isAsciiDigit)) {
      joined.push_back({"MAP" + words[i + 1].text, words[i].rangeBefore});
      ++i;
    } else {
      joined.push_back(words[i]);
    }
  }
  return joined;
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

std::string trimmed(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t\n");
  if (begin == std::string_view::npos) {
    return {};
  }
  return std::string(text.substr(begin, text.find_last_not_of(" \t\n") - begin + 1));
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where a text's first '@' between two words stands ("ann@example.org", not "Ann @ Doomworld").
std::size_t addressSign(std::string_view text) {
  for (std::size_t at = text.find('@'); at != std::string_view::npos; at = text.find('@', at + 1)) {
    if (at > 0 && at + 1 < text.size() && !isBlank(text[at - 1]) && !isBlank(text[at + 1])) {
      return at;
    }
  }
  return std::string_view::npos;
}

// The words of a text, lower case, cut at blanks and brackets.
std::vector<std::string> looseWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '(' || c == ')' || c == '[' || c == ']' ||
        c == '{' || c == '}' || c == '<' || c == '>') {
      if (!word.empty()) {
        words.push_back(std::move(word));
        word.clear();
      }
    } else {
      word += asciiLower(c);
    }
  }
  if (!word.empty()) {
    words.push_back(std::move(word));
  }
  return words;
}

// Whether a field holds an e-mail address: an '@' between letters, an "at" between a name and
// a domain with its dots, spelt out as "dot" or not ("ann AT example . org", "ann [at] example
// [dot] org"), or a CompuServe number ("72713,3334").
bool holdsAddress(std::string_view field) {
  if (addressSign(field) != std::string_view::npos) {
    return true;
  }
  // A CompuServe number, the address of many an author of 1994: "CIS: 72713,3334".
  for (std::size_t comma = field.find(','); comma != std::string_view::npos;
       comma = field.find(',', comma + 1)) {
    std::size_t before = 0;
    while (before < comma && isAsciiDigit(field[comma - before - 1])) {
      ++before;
    }
    std::size_t after = 0;
    while (comma + after + 1 < field.size() && isAsciiDigit(field[comma + after + 1])) {
      ++after;
    }
    if (before >= 5 && after >= 3) {
      return true;
    }
  }
  const std::vector<std::string> words = looseWords(field);
  for (std::size_t i = 1; i + 1 < words.size(); ++i) {
    if (words[i] != "at") {
      continue;
    }
    for (std::size_t j = i + 1; j < words.size(); ++j) {
      if (words[j] == "dot" || words[j].find('.') != std::string::npos) {
        return true;
      }
    }
  }
  return false;
}

// Whether `address` is that of whoever the author field says uploaded the file for its author:
// the address's name holds a word of the uploader's ("neohcups" and "the Neo-HC clan").
bool uploadersAddress(std::string_view address, std::string_view author) {
  const std::string authorLow = lowered(author);
  const std::size_t by = authorLow.find("uploaded by ");
  if (by == std::string::npos) {
    return false;
  }
  std::string name;
  for (const char c : address.substr(0, address.find_first_of("@ "))) {
    if (isAsciiLetter(c) || isAsciiDigit(c)) {
      name += asciiLower(c);
    }
  }
  for (const std::string& word : looseWords(std::string_view(authorLow).substr(by + 12))) {
    std::string letters;
    for (const char c : word) {
      if (isAsciiLetter(c) || isAsciiDigit(c)) {
        letters += c;
      }
    }
    if (letters.size() >= 3 && letters != "the" && letters != "clan" && letters != "team" &&
        name.find(letters) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// The maps after `first` up to `last` in the order of play, `last` included: in one row, or
// across the episodes of ExMy maps ("E1M1-E6M9"); none when `last` does not come after `first`.
std::vector<MapPlace> placesBetween(const MapPlace& first, const MapPlace& last) {
  std::vector<MapPlace> places;
  if (first.mapxx || first.episode == last.episode) {
    if (last.number > first.number && last.number - first.number <= kLongestRange) {
      for (unsigned long n = first.number + 1; n <= last.number; ++n) {
        places.push_back({first.mapxx, first.episode, n});
      }
    }
    return places;
  }
  if (last.episode < first.episode || last.episode - first.episode > 9) {
    return places;
  }
  for (unsigned episode = first.episode; episode <= last.episode; ++episode) {
    const unsigned long from = episode == first.episode ? first.number + 1 : 1;
    const unsigned long to = episode == last.episode ? last.number : 9;
    for (unsigned long n = from; n <= to; ++n) {
      places.push_back({false, episode, n});
    }
  }
  return places;
}

// The names from the author's own `first` to `last` when they differ only in the number they end
// in ("WDI01 - WDI13", "Z1M1-Z1M10"), or `last` its number alone ("NMDM01-14"); the number keeps
// the first name's width. Only `last` when the two are not such a range.
std::vector<std::string> ownRange(std::string_view first, std::string_view last) {
  const auto split = [](std::string_view name) {
    std::size_t cut = name.size();
    while (cut > 0 && isAsciiDigit(name[cut - 1])) {
      --cut;
    }
    return std::pair{name.substr(0, cut), name.substr(cut)};
  };
  const auto [prefix, from] = split(first);
  auto [lastPrefix, to] = split(last);
  if (lastPrefix.empty()) {
    lastPrefix = prefix;
  }
  std::vector<std::string> names;
  if (from.empty() || to.empty() || from.size() > 4 || to.size() > 4 ||
      lowered(prefix) != lowered(lastPrefix)) {
    if (!allDigits(last)) {
      names.emplace_back(last);
    }
    return names;
  }
  const unsigned long start = std::stoul(std::string(from));
  const unsigned long end = std::stoul(std::string(to));
  if (end <= start || end - start > kLongestRange) {
    names.emplace_back(last);
    return names;
  }
  for (unsigned long n = start + 1; n <= end; ++n) {
    std::string digits = std::to_string(n);
    if (digits.size() < from.size()) {
      digits.insert(0, from.size() - digits.size(), '0');
    }
    names.push_back(std::string(prefix) + digits);
  }
  return names;
}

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
  // Every game named, by where its name begins; at one place the longer name.
  std::vector<std::pair<std::size_t, std::string_view>> named;
  for (const auto& [name, iwad] : kNames) {
    for (std::size_t at = key.find(name); at != std::string::npos; at = key.find(name, at + 1)) {
      if (wordStarts[at] &&
          std::ranges::none_of(named, [at](const auto& n) { return n.first == at; })) {
        named.emplace_back(at, iwad);
      }
    }
  }
  if (named.empty()) {
    return "other";
  }
  std::ranges::sort(named);
  // "Doom or Doom 2", "Doom/Doom II", "Doom (Any)": no one game.
  const std::vector<std::string> words = looseWords(written);
  const auto says = [&words](std::string_view word) {
    return std::ranges::find(words, word) != words.end();
  };
  const bool joined = says("or") || written.find('/') != std::string::npos;
  const bool several = std::ranges::any_of(
      named, [&](const auto& n) { return n.second != named.front().second; });
  if ((joined && several) || says("any")) {
    return "";
  }
  return named.front().second;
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
  std::vector<Word> words = wordsOf(mapField);
  // "Doom2 Map01": the game's name is no map's.
  std::erase_if(words, [](const Word& word) {
    const std::string low = lowered(word.text);
    return !word.rangeBefore && (low == "doom1" || low == "doom2" || low == "doomii" ||
                                 low == "tnt" || low == "plutonia" || low == "heretic" ||
                                 low == "hexen" || low == "strife");
  });
  // A field of lump names alone, in any case ("lev1", "HF1Mx", "RJMxx, RJMOLDxx": a digit, or
  // "xx" for the map's number): the names as the engine reads them, upper case.
  const bool lumpsOnly = !words.empty() && std::ranges::all_of(words, [](const Word& word) {
    const std::string low = lowered(word.text);
    return low.size() >= 3 && low.size() <= 8 && std::ranges::any_of(low, isAsciiLetter) &&
           (std::ranges::any_of(low, isAsciiDigit) || low.ends_with("xx"));
  });
  if (lumpsOnly) {
    for (Word& word : words) {
      for (char& c : word.text) {
        c = asciiUpper(c);
      }
    }
  }
  // Bare numbers are maps only for a game of MAPxx maps, and then in a field of numbers and map
  // names, or as the ends of a range ("01-35 including 3 secret maps").
  const bool mapxxGame = iwad == "doom2" || iwad == "tnt" || iwad == "plutonia" ||
                         iwad == "freedoom" || iwad == "hexen" || iwad == "strife" || iwad.empty();
  const bool numbersOnly = std::ranges::all_of(words, [](const Word& word) {
    return allDigits(word.text) || placeOf(word, false).has_value();
  });
  const bool fieldOfNames = std::ranges::all_of(words, [](const Word& word) {
    return upperCase(word.text) || placeOf(word, false).has_value();
  });
  std::vector<std::string> maps;
  const auto add = [&maps](std::string name) {
    if (std::ranges::find(maps, name) == maps.end()) {
      maps.push_back(std::move(name));
    }
  };
  std::optional<MapPlace> last;
  std::string lastOwn;  // the author's own lump name before, for "WDI01 - WDI13", "NMDM01-14"
  for (std::size_t i = 0; i < words.size(); ++i) {
    const Word& word = words[i];
    const bool inRange = word.rangeBefore || (i + 1 < words.size() && words[i + 1].rangeBefore);
    const bool ownRangeEnd = !lastOwn.empty() && word.rangeBefore && allDigits(word.text);
    std::optional<MapPlace> place =
        ownRangeEnd ? std::nullopt : placeOf(word, mapxxGame && (numbersOnly || inRange));
    if (!place && last && word.rangeBefore && allDigits(word.text)) {
      // "MAP01-32", "E1M1-9": the end of the range in the first name's row.
      place = MapPlace{last->mapxx, last->episode, std::stoul(word.text)};
    }
    if (!place) {
      const bool own = ownLumpName(word.text, fieldOfNames) || ownRangeEnd;
      if (own && !lastOwn.empty() && word.rangeBefore) {
        for (std::string& name : ownRange(lastOwn, word.text)) {
          add(std::move(name));
        }
        lastOwn.clear();
      } else if (own && !allDigits(word.text)) {
        add(word.text);
        lastOwn = word.text;
      } else {
        lastOwn.clear();
      }
      last.reset();
      continue;
    }
    lastOwn.clear();
    if (last && word.rangeBefore && place->mapxx == last->mapxx) {
      const std::vector<MapPlace> between = placesBetween(*last, *place);
      if (!between.empty()) {
        for (const MapPlace& p : between) {
          add(nameOf(p));
        }
        last.reset();
        continue;
      }
    }
    add(nameOf(*place));
    last = place;
  }
  return maps;
}

std::string authorsAddress(std::string_view emailField, std::string_view authorInfo,
                           std::string_view author) {
  std::string address;
  if (holdsAddress(emailField)) {
    address = trimmed(emailField);
  } else if (const std::size_t at = addressSign(authorInfo); at != std::string_view::npos) {
    // The one word of the info that holds the '@'.
    const auto parts = [](char c) {
      return c == ' ' || c == '\t' || c == '\n' || c == '<' || c == '>' || c == '(' ||
             c == ')' || c == ',' || c == ';' || c == '"';
    };
    std::size_t begin = at;
    while (begin > 0 && !parts(authorInfo[begin - 1])) {
      --begin;
    }
    std::size_t end = at;
    while (end < authorInfo.size() && !parts(authorInfo[end])) {
      ++end;
    }
    while (end > at + 1 && authorInfo[end - 1] == '.') {
      --end;
    }
    address = authorInfo.substr(begin, end - begin);
  }
  if (!address.empty() && uploadersAddress(address, author)) {
    address.clear();
  }
  return address;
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

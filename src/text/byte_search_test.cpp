#include "text/byte_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wadroll {
namespace {

using Search = std::function<const char*(const char*, const char*)>;

// Text of plain letters, bytes above 127, control bytes and the bytes searched for, scattered so
// that runs of every length lie between them; the same for every run.
std::string mixedText(std::size_t length, std::uint32_t seed, std::string_view sought) {
  const std::string plain("aZ \x7f\x80\xff\t\x19\x1b\x01\x0c&<>", 14);
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    seed = seed * 1664525 + 1013904223;
    const std::uint32_t pick = seed >> 24;
    text.push_back(pick < 200 ? plain[pick % plain.size()] : sought[pick % sought.size()]);
  }
  return text;
}

// The first start and end in `text` at which `search` finds another byte than a byte-by-byte
// search does, as a message; empty when there is none. Every start and end is tried, so that the
// end cuts the groups of bytes a search reads at every place. The bytes past an end are the rest
// of the text, so a search that took a byte from there would be seen.
std::string firstDifference(const Search& search, const Search& oneByOne, const char* text,
                            std::size_t length) {
  for (std::size_t from = 0; from <= length; ++from) {
    for (std::size_t to = from; to <= length; ++to) {
      const auto found = search(text + from, text + to) - text;
      const auto expected = oneByOne(text + from, text + to) - text;
      if (found != expected) {
        return "from " + std::to_string(from) + " to " + std::to_string(to) + ": found at " +
               std::to_string(found) + ", expected at " + std::to_string(expected) + " in " +
               ::testing::PrintToString(std::string(text, length));
      }
    }
  }
  return {};
}

const char* firstSpecialOneByOne(const char* from, const char* to) {
  return std::find_if(from, to, [](char c) { return c == 13 || c == 10 || c == 0 || c == 26; });
}

TEST(ByteSearch, FindsTheFirstSpecialByteWhereAByteByByteSearchDoes) {
  std::vector<std::pair<const char*, Search>> searches = {{"eight at a time", findSpecialByWords}};
#if defined(__SSE2__)
  searches.emplace_back("sixty-four at a time", findSpecialBySixtyFours);
#endif
  std::vector<std::string> texts = {std::string(200, 'x'), std::string(100, '\t')};
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    texts.push_back(mixedText(200, seed, std::string("\r\n\x1a\0", 4)));
  }
  for (const auto& [name, search] : searches) {
    for (const std::string& text : texts) {
      // The padding that the search may read holds line ends, which it must not take.
      const std::string buffer = text + std::string(kSpecialSearchPadding, '\n');
      EXPECT_EQ(firstDifference(search, firstSpecialOneByOne, buffer.data(), text.size()), "")
          << name;
    }
  }
}

TEST(ByteSearch, FindsTheFirstOfThreeBytesWithoutReadingPastTheEnd) {
  using ThreeSearch = const char* (*)(const char*, const char*, char, char, char);
  std::vector<std::pair<const char*, ThreeSearch>> searches = {
      {"eight at a time", findAnyOfThreeByWords}};
#if defined(__SSE2__)
  searches.emplace_back("sixteen at a time", findAnyOfThreeBySixteens);
#endif
  const Search oneByOne = [](const char* from, const char* to) {
    return std::find_if(from, to, [](char c) { return c == '&' || c == '<' || c == '>'; });
  };
  std::vector<std::string> texts = {std::string(100, 'x'), "&", std::string(40, '>')};
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    // The sought bytes among their neighbours: 25 and 27 around &, ; = ? around < and >.
    texts.push_back(mixedText(100, seed, "&<>%';=?"));
  }
  for (const auto& [name, search] : searches) {
    for (const std::string& text : texts) {
      // A heap block of the text's own length, so that a read past it is a fault under the
      // address sanitizer.
      const std::vector<char> exact(text.begin(), text.end());
      const Search bound = [&searchOfThree = search](const char* from, const char* to) {
        return searchOfThree(from, to, '&', '<', '>');
      };
      EXPECT_EQ(firstDifference(bound, oneByOne, exact.data(), exact.size()), "") << name;
    }
  }
}

// Every byte below 27 flagged at its own place, and no other, in every position of a group of 64
// and next to bytes that differ from 26 and 27 by one bit or by the high bit.
TEST(ByteSearch, FlagsTheLowBytesOfAGroupOfSixtyFourAtTheirPlaces) {
  std::vector<std::pair<const char*, std::uint64_t (*)(const char*)>> flaggers = {
      {"eight at a time", lowByteFlagsByWords}};
#if defined(__SSE2__)
  flaggers.emplace_back("sixteen at a time", lowByteFlagsBySixteens);
#endif
  std::vector<std::string> groups = {std::string(64, 'x'), std::string(64, '\0'),
                                     std::string(64, '\x9a')};
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    groups.push_back(mixedText(64, seed, std::string("\r\n\x1a\0\x1b\x9a\x8d", 7)));
  }
  for (const auto& [name, flagger] : flaggers) {
    for (const std::string& group : groups) {
      std::uint64_t expected = 0;
      for (std::size_t i = 0; i < 64; ++i) {
        if (static_cast<unsigned char>(group[i]) < 27) {
          expected |= std::uint64_t{1} << i;
        }
      }
      EXPECT_EQ(flagger(group.data()), expected) << name << " " << ::testing::PrintToString(group);
    }
  }
}

}  // namespace
}  // namespace wadroll

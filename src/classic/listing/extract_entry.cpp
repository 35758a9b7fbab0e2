#include "classic/listing/extract_entry.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "text/ascii.h"
#include "text/text_reader.h"

namespace wadroll {
namespace {

// The ten keys. Where the key lines stand in a file does not matter; the flags of playModes and
// newContent come out in the order of this table.
enum Key : unsigned {
  kDescription,
  kSinglePlayer,
  kCooperative,
  kDeathmatch,
  kNewSounds,
  kNewGraphics,
  kNewMusic,
  kTitle,
  kFileName,
  kEpisode,
  kKeyCount,
  kNoKey = kKeyCount,
};

constexpr std::array<std::string_view, kKeyCount> kKeyTexts = {
    "descr", "singl", "coope", "death", "new s", "new g", "new m", "title", "filen", "episo"};

constexpr unsigned kAllKeys = (1u << kKeyCount) - 1;

// The yes/no keys come in two runs of three, each run giving one field: the flags of its yes
// answers joined in the order of the keys, each with its trailing blank. Each table holds that
// text for every set of answers, by the bits of the three keys (the first lowest), so that a
// field takes one copy.
static_assert(kCooperative == kSinglePlayer + 1 && kDeathmatch == kSinglePlayer + 2);
static_assert(kNewGraphics == kNewSounds + 1 && kNewMusic == kNewSounds + 2);
constexpr std::array<std::string_view, 8> kPlayModeTexts = {"",   "S ",   "C ",   "S C ",
                                                            "D ", "S D ", "C D ", "S C D "};
constexpr std::array<std::string_view, 8> kNewContentTexts = {
    "", "NS ", "NG ", "NS NG ", "NM ", "NS NM ", "NG NM ", "NS NG NM "};

// True when every text of `table` is the flags of its bits joined in order.
constexpr bool joinsFlags(const std::array<std::string_view, 8>& table,
                          const std::array<std::string_view, 3>& flags) {
  for (unsigned bits = 0; bits < table.size(); ++bits) {
    std::string_view rest = table[bits];
    for (unsigned flag = 0; flag < flags.size(); ++flag) {
      if ((bits >> flag & 1u) != 0) {
        if (!rest.starts_with(flags[flag])) {
          return false;
        }
        rest.remove_prefix(flags[flag].size());
      }
    }
    if (!rest.empty()) {
      return false;
    }
  }
  return true;
}
static_assert(joinsFlags(kPlayModeTexts, {"S ", "C ", "D "}));
static_assert(joinsFlags(kNewContentTexts, {"NS ", "NG ", "NM "}));

// The first KeyLength bytes of a text, A-Z folded to a-z, packed into one number, the first byte
// lowest. All five are folded together: a byte is one of A-Z when its high bit is clear and its
// low seven bits are at least 'A' and at most 'Z', and none of the sums below carries into the
// next byte.
constexpr std::uint64_t packedPrefix(std::string_view text) {
  static_assert(KeyLength == 5);
  std::uint64_t packed = 0;
  if (std::is_constant_evaluated() || std::endian::native != std::endian::little) {
    for (std::size_t i = 0; i < KeyLength; ++i) {
      packed |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    }
  } else {
    // The same in two loads: the first four bytes lie in memory as the number wants them.
    std::uint32_t firstFour = 0;
    std::memcpy(&firstFour, text.data(), sizeof firstFour);
    packed = firstFour | std::uint64_t{static_cast<unsigned char>(text[4])} << 32;
  }
  constexpr std::uint64_t kEveryByte = 0x0101010101010101;
  const std::uint64_t low = packed & (kEveryByte * 0x7f);
  const std::uint64_t atLeastA = low + kEveryByte * (0x80 - 'A');
  const std::uint64_t aboveZ = low + kEveryByte * (0x80 - 'Z' - 1);
  const std::uint64_t upperCase = atLeastA & ~aboveZ & ~packed & (kEveryByte * 0x80);
  return packed | upperCase >> 2;  // 0x80 >> 2 is the bit that makes a letter lower case
}

constexpr std::array<std::uint64_t, kKeyCount> kPackedKeys = [] {
  std::array<std::uint64_t, kKeyCount> packed{};
  for (std::size_t key = 0; key < kKeyCount; ++key) {
    packed[key] = packedPrefix(kKeyTexts[key]);
  }
  return packed;
}();

// For every first byte of a line, the keys that a line beginning with it may match.
constexpr std::array<std::uint16_t, 256> kKeysByFirstByte = [] {
  std::array<std::uint16_t, 256> keys{};
  for (std::size_t key = 0; key < kKeyCount; ++key) {
    const char first = kKeyTexts[key][0];
    keys[static_cast<unsigned char>(first)] |= static_cast<std::uint16_t>(1u << key);
    keys[static_cast<unsigned char>(asciiUpper(first))] |= static_cast<std::uint16_t>(1u << key);
  }
  return keys;
}();

// Where a packed prefix goes in a table of 16: the top four bits of its product with a
// multiplier that sends the ten keys to ten different places. A line's prefix then needs one
// comparison, with the key in its place, and no loop over the keys its first byte allows, whose
// branches a processor cannot foresee.
constexpr unsigned placeOf(std::uint64_t prefix, std::uint64_t multiplier) {
  return static_cast<unsigned>((prefix * multiplier) >> 60);
}

constexpr std::uint64_t kPlaceMultiplier = [] {
  // Candidates from a random-number sequence: neighbouring numbers would give neighbouring
  // products, whose top bits hardly differ.
  for (std::uint64_t multiplier = 0x9E3779B97F4A7C15;;
       multiplier = (multiplier * 6364136223846793005 + 1442695040888963407) | 1) {
    unsigned taken = 0;
    for (const std::uint64_t packed : kPackedKeys) {
      taken |= 1u << placeOf(packed, multiplier);
    }
    if (std::popcount(taken) == kKeyCount) {
      return multiplier;
    }
  }
}();

struct KeyPlace {
  std::uint64_t packed = ~std::uint64_t{0};  // matches no prefix, whose top three bytes are zero
  Key key = kNoKey;
};

constexpr std::array<KeyPlace, 16> kKeyPlaces = [] {
  std::array<KeyPlace, 16> places{};
  for (std::size_t key = 0; key < kKeyCount; ++key) {
    places[placeOf(kPackedKeys[key], kPlaceMultiplier)] = {kPackedKeys[key], static_cast<Key>(key)};
  }
  return places;
}();

// The key among `wanted` that a line begins with, or kNoKey. Keys differ in their first five
// bytes, so a line begins with one key at most. Most lines are ruled out by their first byte,
// which the reader lets us read even from an empty line: a line end or zero byte there matches
// no key.
Key keyOf(std::string_view line, unsigned wanted) {
  if ((kKeysByFirstByte[static_cast<unsigned char>(*line.data())] & wanted) == 0 ||
      line.size() < KeyLength) {
    return kNoKey;
  }
  const std::uint64_t prefix = packedPrefix(line);
  const KeyPlace& place = kKeyPlaces[placeOf(prefix, kPlaceMultiplier)];
  return place.packed == prefix && (wanted >> place.key & 1u) != 0 ? place.key : kNoKey;
}

std::string_view valueOf(std::string_view line) {
  return line.size() >= ValueColumn ? line.substr(ValueColumn - 1) : std::string_view{};
}

bool isYesAnswer(std::string_view line) {
  return line.size() >= ValueColumn && asciiLower(line[ValueColumn - 1]) == 'y';
}

}  // namespace

WadEntry extractEntry(FileTable& files, std::string_view entryPath) {
  WadEntry entry;
  extractEntry(files, entryPath, entry);
  return entry;
}

void extractEntry(FileTable& files, std::string_view entryPath, WadEntry& entry) {
  resetEntry(entry);
  files.close(kDescriptionChannel);
  TextReader& reader = files.openForReading(entryPath, kDescriptionChannel);

  // A key is settled once its first line has been met, or once the file has ended without one.
  unsigned unsettled = kAllKeys;
  // The keys answered yes, one bit each.
  unsigned yes = 0;
  // While a description block is being read: the index of the slot the next line fills.
  std::size_t nextSlot = 0;

  // The calls to readLine and atEnd are exactly those that the search reaching furthest into
  // the file would make, so a failing read fails in the same call: no test for the end between
  // continuation lines, and one after every other line unless everything is settled.
  for (;;) {
    // Outside a description block, most lines begin with a byte that no key still unsettled
    // begins with; those are passed over in the buffer rather than handed out one by one.
    const std::string_view line =
        nextSlot != 0 ? reader.readLine() : reader.readLineSkipping([unsettled](char first) {
          return (kKeysByFirstByte[static_cast<unsigned char>(first)] & unsettled) == 0;
        });
    if (nextSlot != 0) {
      if (line.size() < ValueColumn) {
        // A short line ends the block and is kept whole.
        entry.description[nextSlot].assign(line);
        nextSlot = 0;
      } else {
        entry.description[nextSlot].assign(valueOf(line));
        nextSlot = nextSlot + 1 < DescriptionSlots ? nextSlot + 1 : 0;
      }
    }
    // A continuation line may also be the first line of another key.
    const Key key = keyOf(line, unsettled);
    if (key != kNoKey) {
      unsettled &= ~(1u << key);
      switch (key) {
        case kDescription:
          entry.description[0].assign(valueOf(line));
          if (!reader.atEnd()) {
            nextSlot = 1;
          }
          break;
        case kTitle:
          entry.title.assign(valueOf(line));
          break;
        case kFileName:
          entry.fileName.assign(valueOf(line));
          break;
        case kEpisode:
          entry.episode.assign(valueOf(line));
          break;
        default:
          yes |= (isYesAnswer(line) ? 1u : 0u) << key;
          break;
      }
    }
    if (nextSlot != 0) {
      continue;
    }
    if (unsettled == 0 || reader.atEnd()) {
      break;
    }
  }

  entry.playModes.assign(kPlayModeTexts[yes >> kSinglePlayer & 7u]);
  entry.newContent.assign(kNewContentTexts[yes >> kNewSounds & 7u]);
}

}  // namespace wadroll

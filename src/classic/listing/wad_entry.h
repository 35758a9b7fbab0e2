// WadEntry: what the listing shows of one add-on, as read from its description file, and the
// layout of such a file as the tool reads it: five-character keys at the start of a line, values
// from column 27.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace wadroll {

// A key is matched against the first KeyLength bytes of a line.
inline constexpr std::size_t KeyLength = 5;
// A value starts in this column (counted from 1) and runs to the end of its line.
inline constexpr std::size_t ValueColumn = 27;
// The description holds at most this many lines.
inline constexpr std::size_t DescriptionSlots = 20;

struct WadEntry {
  std::string title{};
  std::string fileName{};
  std::string episode = "-";
  // "S ", "C " and "D " in this order, each present or absent.
  std::string playModes{};
  // "NS ", "NG " and "NM " in this order, each present or absent.
  std::string newContent{};
  // Slot 1 is description[0]; an empty slot is a line of length zero.
  std::array<std::string, DescriptionSlots> description{};

  friend bool operator==(const WadEntry&, const WadEntry&) = default;
};

// Gives `entry` the values of a fresh record, keeping the memory its strings already hold.
inline void resetEntry(WadEntry& entry) {
  entry.title.clear();
  entry.fileName.clear();
  entry.episode.assign("-");
  entry.playModes.clear();
  entry.newContent.clear();
  for (std::string& slot : entry.description) {
    slot.clear();
  }
}

}  // namespace wadroll

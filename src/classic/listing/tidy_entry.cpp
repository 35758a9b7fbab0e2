#include "classic/listing/tidy_entry.h"

#include <array>
#include <string>

#include "classic/listing/extract_entry.h"
#include "reading/loose/answers.h"
#include "reading/loose/template_lines.h"
#include "text/text_reader.h"

namespace wadroll {
namespace {

using loose::continuationText;
using loose::Field;
using loose::LabelLine;
using loose::labelLineOf;
using loose::tabsExpanded;
using loose::trimmedBlanks;

// The ten fields of an entry, each a bit of the fields still unsettled.
enum Slot : unsigned {
  kTitle,
  kFileName,
  kEpisode,
  kSinglePlayer,
  kCooperative,
  kDeathmatch,
  kNewSounds,
  kNewGraphics,
  kNewMusic,
  kDescription,
  kSlotCount,
  kNoSlot = kSlotCount,
};

// The slot each of the template's fields fills; the others only end a description.
constexpr Slot slotOf(Field field) {
  switch (field) {
    case Field::Title:
      return kTitle;
    case Field::FileName:
      return kFileName;
    case Field::Map:
      return kEpisode;
    case Field::SinglePlayer:
      return kSinglePlayer;
    case Field::Cooperative:
      return kCooperative;
    case Field::Deathmatch:
      return kDeathmatch;
    case Field::Sounds:
      return kNewSounds;
    case Field::Graphics:
      return kNewGraphics;
    case Field::Music:
      return kNewMusic;
    case Field::Description:
      return kDescription;
    default:
      return kNoSlot;
  }
}

// The flag that each play-mode and new-content field adds, in the order the flags are joined.
struct Flag {
  Slot slot;
  std::string_view text;
  std::string WadEntry::*target;
  bool (*isOn)(std::string_view value);
};
// Indexed by slot - kSinglePlayer.
constexpr Flag kFlags[] = {
    {kSinglePlayer, "S ", &WadEntry::playModes, loose::isYesAnswer},
    {kCooperative, "C ", &WadEntry::playModes, loose::isYesAnswer},
    {kDeathmatch, "D ", &WadEntry::playModes, loose::isYesAnswer},
    {kNewSounds, "NS ", &WadEntry::newContent, loose::namesNewContent},
    {kNewGraphics, "NG ", &WadEntry::newContent, loose::namesNewContent},
    {kNewMusic, "NM ", &WadEntry::newContent, loose::namesNewContent},
};

static_assert(kFlags[0].slot == kSinglePlayer && kFlags[5].slot == kNewMusic);

}  // namespace

void extractTidyEntry(FileTable& files, std::string_view entryPath, WadEntry& entry) {
  resetEntry(entry);
  files.close(kDescriptionChannel);
  TextReader& reader = files.openForReading(entryPath, kDescriptionChannel);

  constexpr unsigned kAllSlots = (1u << kSlotCount) - 1;
  unsigned unsettled = kAllSlots;
  std::array<bool, kSlotCount> on{};
  // While the description is being read: the slot the next line fills, else 0.
  std::size_t nextSlot = 0;
  // The description line had no text of its own, so blank lines before its text are skipped.
  bool awaitingText = false;
  std::string expanded;

  while ((unsettled != 0 || nextSlot != 0) && !reader.atEnd()) {
    const std::string_view line = tabsExpanded(reader.readLine(), expanded);
    if (nextSlot != 0) {
      std::string_view text;
      if (continuationText(line, text)) {
        if (awaitingText) {
          entry.description[0].assign(text);
          awaitingText = false;
        } else {
          entry.description[nextSlot].assign(text);
          nextSlot = nextSlot + 1 < DescriptionSlots ? nextSlot + 1 : 0;
        }
        continue;
      }
      if (awaitingText && trimmedBlanks(line).empty()) {
        continue;
      }
      nextSlot = 0;
    }
    const LabelLine labelled = labelLineOf(line);
    const Slot slot = slotOf(labelled.field);
    if (slot == kNoSlot || (unsettled & (1u << slot)) == 0) {
      continue;
    }
    unsettled &= ~(1u << slot);
    const std::string_view value = labelled.valueIn(line);
    switch (slot) {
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
        on[slot] = kFlags[slot - kSinglePlayer].isOn(value);
        break;
    }
  }

  for (const Flag& flag : kFlags) {
    if (on[flag.slot]) {
      (entry.*flag.target).append(flag.text);
    }
  }
}

}  // namespace wadroll

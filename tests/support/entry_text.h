// A helper for tests of the readers of description files: a WadEntry written out as one line,
// its bytes made visible, so that a failure shows the fields that differ.
#pragma once

#include <string>

#include "classic/listing/wad_entry.h"
#include "support/temp_dir.h"

namespace wadroll::testing {

// title "..." fileName "..." episode "..." playModes "..." newContent "..." and every filled
// description slot as slot N "...".
inline std::string describe(const WadEntry& entry) {
  std::string text = "title \"" + visible(entry.title) + "\" fileName \"" +
                     visible(entry.fileName) + "\" episode \"" + visible(entry.episode) +
                     "\" playModes \"" + entry.playModes + "\" newContent \"" + entry.newContent +
                     "\"";
  for (std::size_t slot = 0; slot < entry.description.size(); ++slot) {
    if (!entry.description[slot].empty()) {
      text += " slot " + std::to_string(slot + 1) + " \"" + visible(entry.description[slot]) + "\"";
    }
  }
  return text;
}

}  // namespace wadroll::testing

// What the outputs read by people, the text and the page, show of the add-on's own file and of
// the archive it was read from or lies beside, decided once so that the two say the same: a
// label and a value a fact, in the order shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reading/addon/addon.h"

namespace wadroll {

struct ShownFact {
  std::string_view label;
  // Shown as shownText shows a name: a path on one line, a list one name a line.
  std::string value;
};

// The add-on's own file and its size (when that is an archive or a WAD, not the description
// file), the archive's path (where it is not the record's own), the member the description was
// read from, and its WADs, PK3s and DeHackEd patches, each that there is.
std::vector<ShownFact> archiveFactsOf(const AddOn& addOn);

}  // namespace wadroll

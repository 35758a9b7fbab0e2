// The order of a sorted catalogue, and the records it keeps until they are all found: each
// packed into one string, so that 200,000 records in memory cost what their text costs.
#pragma once

#include <string>
#include <vector>

#include "reading/addon/addon.h"
#include "modern/catalogue/catalogue_request.h"

namespace wadroll {

// A record as one string: its size and character set, then the path and every field, each
// ended by a zero byte (no field holds one).
struct PackedAddOn {
  std::string bytes;
};
PackedAddOn pack(const AddOn& addOn);
AddOn unpack(const PackedAddOn& packed);

// Sorts by `key` as a person would read the list: text letter case ignored and numbers by
// value, dates by the first release's (reading/addon/release_date), a year before its months and a
// month before its days; records without the value last, ties kept in the order found.
void sortPacked(std::vector<PackedAddOn>& records, SortKey key);

}  // namespace wadroll

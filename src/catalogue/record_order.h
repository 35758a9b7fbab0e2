// The order of a sorted catalogue, and the records it keeps until they are all found: each
// packed into one string, so that 200,000 records in memory cost what their text costs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addon/addon.h"
#include "catalogue/catalogue_run.h"

namespace wadroll {

// A record as one string: its size and character set, then the path and every field, each
// ended by a zero byte (no field holds one).
struct PackedAddOn {
  std::string bytes;
};
PackedAddOn pack(const AddOn& addOn);
AddOn unpack(const PackedAddOn& packed);

// Sorts by `key` as a person would read the list: text letter case ignored and numbers by
// value, records without the value last, ties kept in the order found.
void sortPacked(std::vector<PackedAddOn>& records, SortKey key);

// A release date as a number that sorts, yyyymmdd, with 00 for a month or a day the text does
// not give; none for text that is not a date. Authors write dates every way: "2003-05-01",
// "12/25/96", "25.12.1996", "May 1st, 2003", "1 May 2003", "June 1995", "1995". A day and a
// month both 12 or less are read month first, as the template's own country writes them.
std::optional<long> dateKey(std::string_view text);

}  // namespace wadroll

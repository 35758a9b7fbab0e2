/*
 * Packs add-on records into single strings, restores them, and sorts them while they stay packed.
 * `pack` and `unpack` go through the same values in the same order with nothing in the bytes
 * naming them, so a change to one needs the same change in the other. The length of a list that
 * can vary is written ahead of its items, as no mark shows where it ends. Sorting reads values
 * through `sortValue`, which counts on the path and the descriptive fields coming right after the
 * first field.
 */
#include "modern/catalogue/record_order.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "reading/addon/release_date.h"
#include "modern/sources/natural_order.h"

namespace wadroll {
namespace {

// A zero byte inside a value would split it in two and shift every value read after it.
constexpr char kEnd = '\0';

// An empty text still adds its end byte, so the fields behind it keep their places.
void appendField(std::string& bytes, std::string_view text) {
  bytes.append(text);
  bytes.push_back(kEnd);
}

// The next field of packed bytes from `at`, which then points past it.
std::string_view nextField(std::string_view bytes, std::size_t& at) {
  // Call this only while a field is left: without an end byte `find` gives npos, and `at` would
  // wrap round to 0, the start of the record. The view returned points into `bytes` and lasts no
  // longer than they do.
  const std::size_t end = bytes.find(kEnd, at);
  const std::string_view field = bytes.substr(at, end - at);
  at = end + 1;
  return field;
}

// The value a record sorts by, without unpacking the rest of it.
std::string_view sortValue(const PackedAddOn& packed, SortKey key) {
  std::size_t at = 0;
  nextField(packed.bytes, at);  // size and character set
  const std::string_view path = nextField(packed.bytes, at);
  if (key == SortKey::Path) {
    return path;
  }
  // `SortKey::Found` must not come here, as whatever is not Path, Title or Author is taken for the
  // date; `sortPacked` returns before that.
  const loose::Field wanted = key == SortKey::Title    ? loose::Field::Title
                              : key == SortKey::Author ? loose::Field::Author
                                                       : loose::Field::ReleaseDate;
  // `at` stands on the first descriptive field here, so a field with index 2 is reached by
  // skipping two.
  for (std::size_t i = 0; i < loose::indexOf(wanted); ++i) {
    nextField(packed.bytes, at);
  }
  return nextField(packed.bytes, at);
}

}  // namespace

PackedAddOn pack(const AddOn& addOn) {
  PackedAddOn packed;
  // An estimate that leaves out the archive, the maps and the levels; the string grows by itself
  // when they need more.
  std::size_t size = addOn.path.size() + 24;
  for (const std::string& field : addOn.fields) {
    size += field.size() + 1;
  }
  packed.bytes.reserve(size);
  appendField(packed.bytes, std::to_string(addOn.size) + ' ' +
                                std::to_string(static_cast<int>(addOn.charset)) + ' ' +
                                std::to_string(addOn.labelsFound));
  appendField(packed.bytes, addOn.path);
  for (const std::string& field : addOn.fields) {
    appendField(packed.bytes, field);
  }
  const ArchiveFacts& archive = addOn.archive;
  appendField(packed.bytes, archive.path);
  // All three list lengths go ahead of the names: 987654321 bytes with two WADs, no PK3 and one
  // patch give "987654321 2 0 1".
  appendField(packed.bytes, std::to_string(archive.size) + ' ' +
                                std::to_string(archive.wads.size()) + ' ' +
                                std::to_string(archive.pk3s.size()) + ' ' +
                                std::to_string(archive.patches.size()));
  appendField(packed.bytes, archive.member);
  for (const auto* names : {&archive.wads, &archive.pk3s, &archive.patches}) {
    for (const std::string& name : *names) {
      appendField(packed.bytes, name);
    }
  }
  appendField(packed.bytes, addOn.wad);
  appendField(packed.bytes, std::to_string(addOn.wadSize));
  // Each list carries its own count: E1M1 and MAP01 become "2", "E1M1", "MAP01", and an empty list
  // is just "0".
  for (const auto* maps : {&addOn.wadMaps, &addOn.mapsClaimed}) {
    appendField(packed.bytes, std::to_string(maps->size()));
    for (const std::string& map : *maps) {
      appendField(packed.bytes, map);
    }
  }
  appendField(packed.bytes, addOn.iwad);
  appendField(packed.bytes, std::to_string(addOn.levels.size()));
  for (const Level& level : addOn.levels) {
    appendField(packed.bytes, level.map);
    appendField(packed.bytes, level.title);
    appendField(packed.bytes, level.author);
  }
  return packed;
}

// Takes only what `pack` wrote. The one cursor `at` moves on with each read, so the order of the
// statements is the format itself.
AddOn unpack(const PackedAddOn& packed) {
  AddOn addOn;
  std::size_t at = 0;
  const std::string head(nextField(packed.bytes, at));
  // `sscanf` writes through pointers, so these have the types its format names, whatever types the
  // record uses.
  unsigned long long size = 0;
  int charset = 0;
  std::size_t labels = 0;
  std::sscanf(head.c_str(), "%llu %d %zu", &size, &charset, &labels);
  addOn.size = size;
  addOn.charset = static_cast<TextEncoding>(charset);
  addOn.labelsFound = labels;
  addOn.path = nextField(packed.bytes, at);
  // No count is packed for these: a new AddOn already has its slots, the same ones `pack` went
  // through.
  for (std::string& field : addOn.fields) {
    field = nextField(packed.bytes, at);
  }
  ArchiveFacts& archive = addOn.archive;
  archive.path = nextField(packed.bytes, at);
  const std::string counts(nextField(packed.bytes, at));
  unsigned long long archiveSize = 0;
  std::size_t wads = 0;
  std::size_t pk3s = 0;
  std::size_t patches = 0;
  std::sscanf(counts.c_str(), "%llu %zu %zu %zu", &archiveSize, &wads, &pk3s, &patches);
  archive.size = archiveSize;
  archive.member = nextField(packed.bytes, at);
  for (auto [names, count] : {std::pair{&archive.wads, wads}, std::pair{&archive.pk3s, pk3s},
                              std::pair{&archive.patches, patches}}) {
    for (std::size_t n = 0; n < count; ++n) {
      names->emplace_back(nextField(packed.bytes, at));
    }
  }
  addOn.wad = nextField(packed.bytes, at);
  // Each call uses up one field, which is why the loops below call it once, in their first clause.
  const auto count = [&] {
    return std::strtoull(std::string(nextField(packed.bytes, at)).c_str(), nullptr, 10);
  };
  addOn.wadSize = count();
  for (auto* maps : {&addOn.wadMaps, &addOn.mapsClaimed}) {
    for (auto n = count(); n > 0; --n) {
      maps->emplace_back(nextField(packed.bytes, at));
    }
  }
  addOn.iwad = nextField(packed.bytes, at);
  for (auto n = count(); n > 0; --n) {
    Level& level = addOn.levels.emplace_back();
    level.map = nextField(packed.bytes, at);
    level.title = nextField(packed.bytes, at);
    level.author = nextField(packed.bytes, at);
  }
  return addOn;
}

void sortPacked(std::vector<PackedAddOn>& records, SortKey key) {
  if (key == SortKey::Found) {
    return;
  }
  if (key == SortKey::Date) {
    // Each record's key worked out once, not at every comparison.
    std::vector<std::pair<std::optional<long>, std::size_t>> keys;
    keys.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      // A text without a readable date, such as "TBA", gets no key and is treated like a blank
      // one.
      const std::optional<PartialDate> date = readReleaseDate(sortValue(records[i], key));
      keys.emplace_back(date ? std::optional<long>(dateSortKey(*date)) : std::nullopt, i);
    }
    // Records with a key come first. Two without one are less than each other in neither
    // direction, so they count as equal and the stable sort leaves them as found.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
      if (a.first.has_value() != b.first.has_value()) {
        return a.first.has_value();
      }
      return a.first.has_value() && *a.first < *b.first;
    });
    std::vector<PackedAddOn> sorted;
    sorted.reserve(records.size());
    // Each index occurs once, so each record is moved out just once.
    for (const auto& [date, index] : keys) {
      sorted.push_back(std::move(records[index]));
    }
    records = std::move(sorted);
    return;
  }
  std::stable_sort(records.begin(), records.end(),
                   [key](const PackedAddOn& a, const PackedAddOn& b) {
                     const std::string_view left = sortValue(a, key);
                     const std::string_view right = sortValue(b, key);
                     // When just one side is blank, the other goes first: "Ann" against "" gives
                     // true, "" against "Ann" gives false.
                     if (left.empty() != right.empty()) {
                       return right.empty();
                     }
                     return naturalLess(left, right);
                   });
}

}  // namespace wadroll

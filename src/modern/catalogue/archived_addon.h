// The record of an add-on kept in an archive: its description read from the member the rule of
// reading/archives/description_member chooses, and what the archive shows beside it. A hostile archive
// costs at most one pass within the bounds of reading/archives/archive_file (ArchiveBounds), and
// each thing wrong with it is one warning.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "reading/addon/addon.h"
#include "reading/archives/archive_file.h"

namespace wadroll {

// The most members of one archive looked at; a real add-on has a few, a large pk3 a few
// thousand.
inline constexpr std::size_t kMostArchiveMembers = 10000;

struct ArchivedAddOn {
  // The record to list: none when the archive holds no description that can be read and a
  // record from its name and contents alone was not asked for.
  std::optional<AddOn> addOn;
  // Each a line for the user about this archive, without the archive's name.
  std::vector<std::string> warnings;
  // Set when the archive cannot be read at all; nothing else is then set.
  std::string failure;
};

// Reads the archive at `path`. With `withoutDescription`, an archive with no readable
// description still gives a record: its name as the title, and its members. With `wadMaps`,
// the maps its WAD members hold, their directories read in the same pass as the listing.
ArchivedAddOn readArchivedAddOn(Archives& archives, const std::string& path,
                                bool withoutDescription, bool wadMaps);

// Adds what the archive beside a loose description file shows to its record: its size and its
// members by kind, and with `wadMaps` its WADs' maps, its description left unread. Warnings
// as above.
void addArchiveFacts(Archives& archives, const std::string& path, bool wadMaps, AddOn& addOn,
                     std::vector<std::string>& warnings);

}  // namespace wadroll

// The maps a WAD really holds, from its directory of lumps rather than from what its description
// file claims. A WAD begins with a 12-byte header ("IWAD" or "PWAD", the number of lumps, where
// the directory starts, both little-endian) and keeps a 16-byte entry per lump in its directory
// (where the lump starts, its size, its name in 8 bytes padded with NULs), usually at the end of
// the file; so only the header and the directory are read, never the lumps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/collection_files.h"

namespace wadroll {

inline constexpr std::size_t kWadHeaderBytes = 12;
inline constexpr std::size_t kWadDirectoryEntryBytes = 16;
// The most lumps a directory is read for: the largest WADs in use hold some tens of thousands.
inline constexpr std::uint32_t kMostWadLumps = 1u << 16;

// Where a WAD's directory lies, in bytes from the file's start.
struct WadDirectoryPlace {
  std::uint64_t offset = 0;
  std::size_t length = 0;
};

// Why a file that should be a WAD gives no maps; empty when it gave them.
struct WadProblem {
  std::string text;
};

// The directory's place from the file's first bytes (at least kWadHeaderBytes) and its size;
// a problem when they are not a WAD's header, or point past the end or at more lumps than
// kMostWadLumps (a WAD too large to read, not a broken one).
std::optional<WadDirectoryPlace> wadDirectoryPlace(std::string_view head, std::uint64_t fileSize,
                                                   WadProblem& problem);

// The map lumps of a directory, upper case: a marker named MAPxx or ExMy (any letter case)
// followed by the lump a map's data begins with, THINGS in the binary formats or TEXTMAP in
// UDMF. A music lump or a stray marker of that name is no map. In the directory's order, each
// name once.
std::vector<std::string> mapsInWadDirectory(std::string_view directory);

// The maps of several WADs merged: each name once, in the order a person reads them (E1M1 before
// E1M2 before E2M1, MAP02 before MAP10).
void addMaps(std::vector<std::string>& maps, const std::vector<std::string>& more);

// The maps of the WAD file at `path`: its header and its directory read, nothing else. A file
// that cannot be read or is no WAD gives none and says why in `problem`.
std::vector<std::string> mapsOfWadFile(CollectionFiles& files, const std::string& path,
                                       WadProblem& problem);

// The most WAD members of an archive whose directories are read, in the listing's one pass
// (MembersToRead::wads), within the archive's bound of bytes inflated (ArchiveBounds).
inline constexpr std::size_t kMostWadMembers = 64;

}  // namespace wadroll

// Which member of an archive is the add-on's description file, and what else the member names
// tell of the add-on: its WADs, PK3s and DeHackEd patches.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reading/archives/archive_file.h"

namespace wadroll {

// Tells whether the member at this index of the listing reads as the template. Called only
// when no member's name settles the choice, and at most once a member.
using ReadsAsTemplate = std::function<bool(std::size_t index)>;

// How many `.txt` members are read, at most, to find the one that reads as the template.
inline constexpr std::size_t kMostTemplateLooks = 8;

// The index among `members` of the description, or none when the archive holds no `.txt`:
//  1. a `.txt` (any letter case) whose base name is the archive's own or its main WAD's (the
//     largest `.wad`), letter case ignored;
//  2. else the only `.txt`, or the top-most that reads as the template, of the first
//     kMostTemplateLooks in top-most order;
//  3. else the top-most `.txt`.
// Top-most is the fewest folders deep, then the first in the archive. An encrypted member is
// still chosen: the reading then says why it gives nothing.
std::optional<std::size_t> descriptionMember(std::string_view archiveName,
                                             const std::vector<ArchiveMember>& members,
                                             const ReadsAsTemplate& readsAsTemplate);

// The names of the members that make up the add-on, by their endings in any letter case.
struct MemberKinds {
  std::vector<std::string> wads;     // .wad
  std::vector<std::string> pk3s;     // .pk3, .pk7, .pke, .ipk3: an archive inside the archive
  std::vector<std::string> patches;  // .deh, .bex
};

MemberKinds memberKinds(const std::vector<ArchiveMember>& members);

}  // namespace wadroll

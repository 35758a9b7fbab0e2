/*
 * Turns an archive into a catalogue record. One listing pass collects the members, the texts worth
 * a look and, on request, the WAD directories; from these a description member is chosen and
 * parsed, and the archive's size, member kinds and maps are added. Trouble with a single member
 * becomes a warning and the record goes on as far as it can, while an archive that cannot be read
 * sets failure alone. addArchiveFacts adds the same facts to a record whose description was read
 * elsewhere.
 */
#include "modern/catalogue/archived_addon.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>

#include "reading/addon/read_addon.h"
#include "reading/archives/description_member.h"
#include "reading/archives/wad_maps.h"
#include "reading/charset/text_decoding.h"
#include "modern/catalogue/catalogue_request.h"
#include "modern/catalogue/file_content.h"
#include "text/ascii.h"

namespace wadroll {
namespace {

// The shift by 20 turns bytes into MiB: 1048576 becomes 1.
std::string tooLarge() {
  return "larger than " + std::to_string(kMostDescriptionBytes >> 20) +
         " MiB, too large for a description file";
}

// Leaves member empty, since the listing does not say which member was chosen.
ArchiveFacts factsOf(const std::string& path, const ArchiveListing& listing) {
  MemberKinds kinds = memberKinds(listing.members);
  ArchiveFacts facts;
  facts.path = path;
  facts.size = listing.size;
  facts.wads = std::move(kinds.wads);
  facts.pk3s = std::move(kinds.pk3s);
  facts.patches = std::move(kinds.patches);
  return facts;
}

void warnOfListing(const ArchiveListing& listing, std::vector<std::string>& warnings) {
  if (!listing.problem.empty()) {
    warnings.push_back(listing.problem + "; read as far as it goes");
  }
  if (listing.moreMembers) {
    warnings.push_back("more than " + std::to_string(kMostArchiveMembers) +
                       " members; the rest were not looked at");
  }
  warnings.insert(warnings.end(), listing.warnings.begin(), listing.warnings.end());
}

// What the listing reads of the members: the texts a choice may look at, and with `wadMaps`
// the WADs' directories, all in its one pass.
MembersToRead toRead(bool texts, bool wadMaps) {
  MembersToRead read;
  if (texts) {
    read.texts = kMostTemplateLooks;
    read.most = kMostDescriptionBytes;
  }
  // With 0 no directory is read, and the maps stay unknown.
  read.wads = wadMaps ? kMostWadMembers : 0;
  return read;
}

// The maps of the WAD members whose directories the listing read.
void addWadMaps(const ArchiveListing& listing, AddOn& addOn, std::vector<std::string>& warnings) {
  std::size_t wads = 0;
  for (const ArchiveMember& member : listing.members) {
    if (!endsWithFolded(member.name, ".wad")) {
      continue;
    }
    if (!member.wadRead) {
      // WADs that were read and WADs that were not count alike, so the limit is passed by the WAD
      // after the last one allowed, and one warning covers the rest. An unread WAD within the
      // limit is passed over silently.
      if (++wads > kMostWadMembers) {
        warnings.push_back("more than " + std::to_string(kMostWadMembers) +
                           " WADs; the maps of the rest were not read");
        return;
      }
      continue;
    }
    ++wads;
    if (!member.wadProblem.empty()) {
      warnings.push_back(member.name + ": " + member.wadProblem);
    }
    addMaps(addOn.wadMaps, mapsInWadDirectory(member.wadDirectory));
  }
}

}  // namespace

ArchivedAddOn readArchivedAddOn(Archives& archives, const std::string& path,
                                bool withoutDescription, bool wadMaps) {
  ArchivedAddOn result;
  // The texts a choice may look at are read in the listing's own pass.
  const ArchiveListing listing =
      archives.list(path, kMostArchiveMembers, toRead(true, wadMaps));
  // A listing that broke off after some members is still used, with its problem as a warning. One
  // that broke off before the first member is a failure.
  if (!listing.opened || (listing.members.empty() && !listing.problem.empty())) {
    result.failure = listing.opened ? listing.problem : "not an archive that can be read: " +
                                                           listing.problem;
    return result;
  }
  warnOfListing(listing, result.warnings);

  // Members read to tell the template are kept, so the one chosen is not read twice.
  std::map<std::size_t, MemberData> read;
  // Bytes from the listing pass are used first, then those kept in the map; otherwise the member
  // is read by its position. The references stay valid because adding to a std::map does not move
  // its elements.
  const auto readAt = [&](std::size_t index) -> const MemberData& {
    if (listing.members[index].read) {
      return listing.members[index].data;
    }
    auto found = read.find(index);
    if (found == read.end()) {
      found = read.emplace(index, archives.read(path, listing.members[index].position,
                                                kMostDescriptionBytes, 0))
                  .first;
    }
    return found->second;
  };
  // A text is told as a loose file is, by the one decision of modern/catalogue/file_content; the
  // reading of one that is a description is kept for when it is chosen.
  std::map<std::size_t, AddOn> descriptions;
  const auto readsAs = [&](std::size_t index) {
    const MemberData& data = readAt(index);
    // A member that cannot be read is no candidate by content, though the rule may still choose it
    // by other signs; its problem is then reported below.
    if (!data.problem.empty()) {
      return false;
    }
    AddOn reading;
    const FileLook look{listing.members[index].name, FileLook::Status::Regular,
                        data.bytes.size(), data.bytes, !data.cut};
    if (winningBid(look, &reading).content != FileContent::Description) {
      return false;
    }
    descriptions.emplace(index, std::move(reading));
    return true;
  };
  const std::optional<std::size_t> chosen = descriptionMember(path, listing.members, readsAs);

  AddOn addOn;
  if (!chosen) {
    result.warnings.push_back("no description file inside");
  } else {
    const ArchiveMember& member = listing.members[*chosen];
    const MemberData& data = readAt(*chosen);
    // The first condition that holds gives the one warning. In each of these cases
    // addOn.archive.member stays empty, which marks below that no description was read.
    if (member.encrypted) {
      result.warnings.push_back(member.name + ": encrypted, and not read");
    } else if (data.cut) {
      result.warnings.push_back(member.name + ": " + tooLarge());
    } else if (!data.problem.empty()) {
      result.warnings.push_back(member.name + ": " + data.problem);
    } else {
      const auto told = descriptions.find(*chosen);
      // The rule can choose a member without asking readsAs, so its text may not have been parsed
      // yet.
      addOn = told != descriptions.end() ? std::move(told->second) : readAddOn(data.bytes);
      addOn.size = data.bytes.size();
      addOn.archive.member = member.name;
    }
  }
  // Without a description there is a record only if the caller asked for one; the warnings go back
  // either way.
  if (addOn.archive.member.empty()) {
    if (!withoutDescription) {
      return result;
    }
    // The name is the file system's bytes, and a field is UTF-8.
    const std::string_view name = archiveBaseName(path);
    appendAsUtf8(addOn.field(loose::Field::Title), name, chooseEncoding(name));
  }
  // factsOf replaces the whole archive part, so the member's name is set aside first and put back
  // after.
  std::string member = std::move(addOn.archive.member);
  addOn.archive = factsOf(path, listing);
  addOn.archive.member = std::move(member);
  addOn.path = path;
  if (wadMaps) {
    addWadMaps(listing, addOn, result.warnings);
  }
  result.addOn = std::move(addOn);
  return result;
}

void addArchiveFacts(Archives& archives, const std::string& path, bool wadMaps, AddOn& addOn,
                     std::vector<std::string>& warnings) {
  const ArchiveListing listing = archives.list(path, kMostArchiveMembers, toRead(false, wadMaps));
  // The record itself is left as it was; only the warning tells that the archive added nothing.
  if (!listing.opened) {
    warnings.push_back("not an archive that can be read: " + listing.problem);
    return;
  }
  warnOfListing(listing, warnings);
  addOn.archive = factsOf(path, listing);
  if (wadMaps) {
    addWadMaps(listing, addOn, warnings);
  }
}

}  // namespace wadroll

// Reads arbitrary bytes as an archive, through the listing, the choice of the description
// member and its reading, and aborts when the record breaks their promises: member names and
// every field valid UTF-8, no more members than the bound, no more of a member read than 1 MiB,
// and a record only for an archive that names where it came from and, when it read one, a
// member that the listing holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "reading/archives/archive_file.h"
#include "reading/archives/description_member.h"
#include "reading/archives/wad_maps.h"
#include "modern/catalogue/archived_addon.h"
#include "modern/catalogue/catalogue_request.h"
#include "reading/charset/text_decoding.h"
#include "support/memory_archives.h"

namespace {

void require(bool promise) {
  if (!promise) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Listed as the record's reading lists it with the WADs' maps: the texts and the WADs'
  // directories read on the way, in a broken archive, decide how far the listing gets.
  const wadroll::ArchiveListing listing =
      wadroll::listArchive(wadroll::ArchiveInput::memory(bytes), wadroll::kMostArchiveMembers,
                           {wadroll::kMostTemplateLooks, wadroll::kMostDescriptionBytes,
                            wadroll::kMostWadMembers});
  require(listing.members.size() <= wadroll::kMostArchiveMembers);
  for (std::size_t at = 0; at < listing.members.size(); ++at) {
    const wadroll::ArchiveMember& member = listing.members[at];
    require(wadroll::isValidUtf8(member.name));
    if (at >= 16) {
      continue;  // each read walks the archive from its start
    }
    const wadroll::MemberData read = wadroll::readMember(wadroll::ArchiveInput::memory(bytes),
                                                         member.position, 4096);
    require(read.bytes.size() <= 4096);
    require(!read.cut || read.bytes.size() == 4096);
  }

  wadroll::MemoryArchives archives;
  archives.add("fuzz.zip", bytes);
  const wadroll::ArchivedAddOn archived = wadroll::readArchivedAddOn(archives, "fuzz.zip", true, true);
  if (!archived.failure.empty()) {
    require(!archived.addOn.has_value());
    return 0;
  }
  for (const std::string& warning : archived.warnings) {
    require(wadroll::isValidUtf8(warning));
  }
  if (!archived.addOn) {
    return 0;
  }
  const wadroll::AddOn& addOn = *archived.addOn;
  require(addOn.path == "fuzz.zip" && addOn.archive.path == "fuzz.zip");
  require(addOn.size <= wadroll::kMostDescriptionBytes);
  for (const std::string& value : addOn.fields) {
    require(wadroll::isValidUtf8(value));
  }
  // Listed as the record's reading lists it: in a broken archive, a listing that reads the
  // texts on its way may get further than one that skips their data.
  if (!addOn.archive.member.empty()) {
    bool listed = false;
    for (const wadroll::ArchiveMember& member : listing.members) {
      listed = listed || member.name == addOn.archive.member;
    }
    require(listed);
  }
  return 0;
}

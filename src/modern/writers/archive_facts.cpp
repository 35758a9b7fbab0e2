#include "modern/writers/archive_facts.h"

#include "reading/addon/claims.h"
#include "modern/writers/field_names.h"
#include "modern/writers/shown_text.h"

namespace wadroll {
namespace {

std::string shownPath(std::string_view name) {
  return shownText(name, {.lineFeeds = LineFeeds::Shown});
}

}  // namespace

std::vector<ShownFact> archiveFactsOf(const AddOn& addOn) {
  const ArchiveFacts& archive = addOn.archive;
  std::vector<ShownFact> facts;
  // The add-on's own file when it is another than the description file: its archive or WAD.
  if (!archive.path.empty() || !addOn.wad.empty()) {
    const OwnFile own = ownFileOf(addOn);
    facts.push_back({kFileNameLabel, shownPath(own.name)});
    facts.push_back({kSizeLabel, std::to_string(own.size) + " bytes"});
  }
  if (archive.path.empty()) {
    return facts;
  }
  if (archive.path != addOn.path) {
    facts.push_back({"Archive", shownPath(archive.path)});
  }
  if (!archive.member.empty()) {
    facts.push_back({"Read from", shownPath(archive.member)});
  }
  for (const MemberList& list : memberListsOf(archive)) {
    if (list.names.empty()) {
      continue;
    }
    // One name a line; a line feed inside a name is shown, not taken as the next one.
    std::string names;
    for (const std::string& name : list.names) {
      names += names.empty() ? "" : "\n";
      names += shownPath(name);
    }
    facts.push_back({list.label, std::move(names)});
  }
  return facts;
}

}  // namespace wadroll

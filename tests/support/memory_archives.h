// MemoryArchives: a collection's archives in memory for tests, read by the same libarchive
// code as the files on disk. An archive not added is one that cannot be opened. Each listing and
// each read is a pass through an archive, and is counted.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "reading/archives/archive_file.h"

namespace wadroll {

class MemoryArchives : public Archives {
 public:
  void add(const std::string& path, std::string bytes) { archives_[path] = std::move(bytes); }

  ArchiveListing list(const std::string& path, std::size_t mostMembers,
                      MembersToRead toRead = {}) override {
    ++passes_[path];
    const auto found = archives_.find(path);
    if (found == archives_.end()) {
      ArchiveListing listing;
      listing.problem = "No such file or directory";
      return listing;
    }
    return listArchive(ArchiveInput::memory(found->second), mostMembers, toRead);
  }
  MemberData read(const std::string& path, std::size_t position, std::size_t most,
                  std::uint64_t from) override {
    ++passes_[path];
    const auto found = archives_.find(path);
    if (found == archives_.end()) {
      return {{}, false, "No such file or directory"};
    }
    return readMember(ArchiveInput::memory(found->second), position, most, from);
  }
  // The passes through the archive at `path` so far.
  std::size_t passes(const std::string& path) const {
    const auto found = passes_.find(path);
    return found == passes_.end() ? 0 : found->second;
  }

 private:
  std::map<std::string, std::string> archives_;
  std::map<std::string, std::size_t> passes_;
};

}  // namespace wadroll

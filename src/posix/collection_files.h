// RealCollectionFiles: a collection's files through POSIX. A folder is listed with readdir, its
// entries' kinds as the listing gives them, and an entry's identity is its device and inode. A
// description file or an archive is looked at before it is opened and opened without blocking,
// so a pipe or a device named as one never stalls a run; an output is written under a temporary
// name beside the file its name leads to, with that file's mode, owner and group, held by a
// lock for as long as its run lives, and renamed over that file once it is whole and on disk.
#pragma once

#include <string>
#include <string_view>

#include "platform/collection_files.h"

namespace wadroll {

class RealCollectionFiles : public CollectionFiles {
 public:
  WholeFile readWhole(const std::string& path, std::size_t most) override;
  WholeFile readPart(const std::string& path, std::uint64_t offset, std::size_t count) override;
  std::unique_ptr<Replacement> beginReplacing(const std::string& path) override;
  EntryStatus status(const std::string& path) override;
  FolderListing listFolder(const std::string& path,
                           const std::function<void(const FolderEntry&)>& each) override;
  OpenedForReading openForReading(const std::string& path) override;
  std::optional<std::string> absolutePath(const std::string& path) override;
};

}  // namespace wadroll

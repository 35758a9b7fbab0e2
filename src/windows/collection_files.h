// RealCollectionFiles: a collection's files through the Win32 API, names in UTF-8 converted to
// the system's UTF-16. A folder is listed with FindFirstFileExW, and an entry's identity is its
// volume's serial number and its file index. A description file or an archive is opened
// sharing everything and read only when it is a file on a disk; an output is written under a
// temporary name beside its final one, opened without letting anyone delete it, and moved over
// the final name once it is whole and flushed.
#pragma once

#include <windows.h>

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

// The system's words for its error `error`: for the errors a collection meets most, the words a
// POSIX system uses ("No such file or directory"), so that a message reads the same on both;
// for the rest the system's own message.
std::string systemWords(DWORD error);

}  // namespace wadroll

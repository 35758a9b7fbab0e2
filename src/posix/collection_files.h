// RealCollectionFiles: a collection's files through POSIX. A description file is looked at before
// it is opened and opened without blocking, so a pipe or a device named as one never stalls a
// run; an output is written under a temporary name beside its final one, held by a lock for as
// long as its run lives, and renamed over the final name once it is whole and on disk.
#pragma once

#include <string>
#include <string_view>

#include "textio/collection_files.h"

namespace wadroll {

class RealCollectionFiles : public CollectionFiles {
 public:
  WholeFile readWhole(const std::string& path, std::size_t most) override;
  std::unique_ptr<Replacement> beginReplacing(const std::string& path) override;
};

// What the temporary files of an output into `name` (a name without its folder) are called:
// they begin with the prefix and end with kReplacementSuffix, with a few random characters
// between. A long name is shortened so that its temporary names still fit a folder entry.
std::string temporaryPrefix(std::string_view name);

}  // namespace wadroll

// StoppableFiles: the collection's files as a modern run reads them on its reader threads,
// which a stop request (platform/stop_signals.h) ends at the next read. Every read of a file, an
// archive's included, is refused once a stop is asked for, so that a reader in the middle of a
// large archive ends there instead of reading it to its end; the run then ends without saying
// anything of the files it was reading (modern/catalogue/ordered_work.h).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/collection_files.h"

namespace wadroll {

class StoppableFiles final : public CollectionFiles {
 public:
  explicit StoppableFiles(CollectionFiles& files) : files_(files) {}

  // Refused with ReadProblem::Other once a stop is asked for.
  WholeFile readWhole(const std::string& path, std::size_t most) override;
  WholeFile readPart(const std::string& path, std::uint64_t offset, std::size_t count) override;
  // Refused once a stop is asked for; the file's every read is refused from then on.
  OpenedForReading openForReading(const std::string& path) override;

  // As `files` gives them: the walk looks for a stop between its entries, and the output is
  // what the stop must leave as it was.
  std::unique_ptr<Replacement> beginReplacing(const std::string& path) override {
    return files_.beginReplacing(path);
  }
  EntryStatus status(const std::string& path) override { return files_.status(path); }
  FolderListing listFolder(const std::string& path,
                           const std::function<void(const FolderEntry&)>& each) override {
    return files_.listFolder(path, each);
  }
  std::optional<std::string> absolutePath(const std::string& path) override {
    return files_.absolutePath(path);
  }

 private:
  CollectionFiles& files_;
};

}  // namespace wadroll

// MemoryCollectionFiles: a collection's files in memory for tests. Files are added with their
// bytes, or with the problem reading them gives; the folders on their way are there with them,
// and empty folders and symbolic links can be added too, so that a folder's walk runs as on a
// disk. Listing a folder can be made to fail, and the output's replacement at its first write
// or at its commit; the old contents stay until a commit succeeds, which puts a new file where
// the output's links lead, as a rename does. Paths count from a current
// folder, "/" unless set, and are taken as a system takes them: "maps/./a.txt" and
// "/maps//a.txt" are one file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/collection_files.h"

namespace wadroll {

class MemoryCollectionFiles : public CollectionFiles {
 public:
  void add(const std::string& path, std::string_view bytes);
  // A problem of NotAFile makes the entry a pipe or a device; any other keeps it a file whose
  // reading fails.
  void addProblem(const std::string& path, ReadProblem problem, std::string reason);
  void addFolder(const std::string& path);
  // A symbolic link at `path` to `target`, which counts from the link's folder unless it
  // begins with '/', as a link's target does on a disk.
  void addLink(const std::string& path, const std::string& target);
  // A second name at `path` for the file at `existing`, as a hard link is: the same identity.
  void addHardLink(const std::string& path, const std::string& existing);
  // The file at `path` may not be written by this user; an output is not begun there.
  void setReadOnly(const std::string& path) { files_.at(normal(path)).readOnly = true; }
  // Listing the folder at `path` fails with `reason`: at once, or after all its entries are
  // handed on (`partWay`), as a folder that stops being readable mid-listing.
  void failListing(const std::string& path, ReadProblem problem, std::string reason,
                   bool partWay = false);
  void setCurrentFolder(const std::string& path) { current_ = normal(path); }
  enum class FailAt { Nothing, Begin, Write, Commit };
  void failOutput(FailAt at) { failAt_ = at; }

  // The bytes at `path`: a file added, or an output committed there.
  const std::string* contents(const std::string& path) const;
  // Outputs begun and not yet committed or abandoned.
  int pendingOutputs() const { return pending_; }

  // These only look at the files, so several threads may call them at once while none adds or
  // commits.
  WholeFile readWhole(const std::string& path, std::size_t most) override;
  WholeFile readPart(const std::string& path, std::uint64_t offset, std::size_t count) override;
  EntryStatus status(const std::string& path) override;
  FolderListing listFolder(const std::string& path,
                           const std::function<void(const FolderEntry&)>& each) override;
  OpenedForReading openForReading(const std::string& path) override;
  std::optional<std::string> absolutePath(const std::string& path) override {
    return normal(path);
  }

  std::unique_ptr<Replacement> beginReplacing(const std::string& path) override;

 private:
  struct Stored {
    EntryKind kind = EntryKind::File;
    std::string bytes;
    ReadProblem problem = ReadProblem::None;
    std::string reason;
    std::string linkTarget;  // not empty for a symbolic link
    std::uint64_t inode = 0;
    bool readOnly = false;
  };
  struct ListingFault {
    ReadProblem problem;
    std::string reason;
    bool partWay;
  };
  // Where following the links of a path leads: the key of what is there (found or not), or the
  // problem that stopped it.
  struct Resolved {
    std::string key;
    const Stored* stored = nullptr;
    bool loops = false;
  };

  class MemoryReplacement;

  // `path` from the root, '/' between folders, "." and ".." taken out.
  std::string normal(std::string_view path) const;
  Stored& put(const std::string& path, Stored stored);
  void addFoldersOn(const std::string& key);
  Resolved resolve(const std::string& path) const;
  // The refusal reading the entry at `resolved` meets, or None.
  WholeFile refusalOf(const Resolved& resolved) const;

  std::map<std::string, Stored> files_;
  std::map<std::string, ListingFault> listingFaults_;
  std::string current_ = "/";
  std::uint64_t nextInode_ = 1;
  FailAt failAt_ = FailAt::Nothing;
  int pending_ = 0;
};

}  // namespace wadroll

// RealFileSystem: the files of the machine, through POSIX. Names are taken as DOS spelled them
// where that is unambiguous: a drive letter ("C:") stands for the one root, backslashes separate
// directories like slashes, and a name that does not exist as given is looked up again with
// every part of its path matched regardless of letter case.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace wadroll {

// The files whose write lock this file system's writers hold, each for as long as it is open.
// Reading passes over the lock on these: it is this run's own.
struct HeldLocks {
  std::vector<FileId> files;
  bool holds(const FileId& id) const {
    return std::find(files.begin(), files.end(), id) != files.end();
  }
};

class RealFileSystem : public FileSystem {
 public:
  OpenResult openForReading(std::string_view name) override;
  OpenResult openForWriting(std::string_view name) override;
  std::optional<FileId> identify(std::string_view name) override;
  std::string urlPath(std::string_view name) override;
  OpenResult openKeyboard() override;
  OpenResult openStandardOutput() override;

 private:
  std::shared_ptr<HeldLocks> held_ = std::make_shared<HeldLocks>();
  std::string currentDirectory_;  // empty until a relative name needs it
  // The path of the file last opened for reading is readPaths_[lastRead_]; the next path is
  // built in the other string, and becomes the last one read when it opens. Both keep their
  // memory, so a path costs no copy beyond the one that builds it.
  std::string readPaths_[2];
  std::size_t lastRead_ = 0;
  // Most paths are the name's own bytes; only one that is not needs the name kept beside it.
  bool lastReadPathIsName_ = true;
  std::string lastReadName_;  // when !lastReadPathIsName_
};

// The POSIX path a name denotes before any letter-case matching: "C:\WADS\KEEP.TXT" becomes
// "/WADS/KEEP.TXT", "C:KEEP.TXT" becomes "KEEP.TXT" and "C:" alone the current directory, ".".
std::string platformPath(std::string_view name);
// The same path put into `path`, which keeps its memory. True when the path is the name's own
// bytes: no drive letter and no backslash.
bool assignPlatformPath(std::string& path, std::string_view name);

// `path` itself when it exists; otherwise the path with each part that is missing replaced by
// the entry of its directory that matches it regardless of the case of A-Z (the first such entry
// in byte order). Parts from the first one without any match on are kept as given.
std::string matchLetterCase(const std::string& path);

// The id of the file `status` describes: its device and inode.
FileId fileIdOf(const struct stat& status);

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed. Without it the first
// files the tool opens would take those numbers, and a failure message meant for standard
// output would be written into the listing. Call it before anything else is opened.
void reserveStandardDescriptors();

}  // namespace wadroll

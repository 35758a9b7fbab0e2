// RealReadAhead: the read-ahead on a POSIX system. A helper process, forked when the listing
// starts, reads the list file on its own descriptor and asks the kernel to read the coming
// description files into the page cache (posix_fadvise WILLNEED), a bounded window past the
// listing, with a few threads so that a file whose inode is not in memory either does not hold
// up the others. It checks a sample of every batch first (mincore) and leaves a batch alone
// that is in memory already, so that a warm run pays next to nothing for it.
#pragma once

#include <sys/types.h>

#include <cstddef>

#include "platform/read_ahead.h"

namespace wadroll {

struct ReadAheadSettings {
  std::size_t window = 1024;  // list lines the helper may go past the listing
  int helpers = 4;            // threads in the helper process
};

class RealReadAhead : public ReadAhead {
 public:
  explicit RealReadAhead(ReadAheadSettings settings = {});
  ~RealReadAhead() override;
  RealReadAhead(const RealReadAhead&) = delete;
  RealReadAhead& operator=(const RealReadAhead&) = delete;

  // Forks the helper, unless the list is not a regular file, or is not the file `listId` any
  // more. The helper touches only regular files, opens them without blocking and only for
  // reading, takes no lock, and dies with the listing's process.
  void start(std::string_view listName, FileId listId) override;
  void passed(std::uint64_t entries) override;
  // Kills the helper and waits for it.
  void stop() override;

  // The helper's process id while it runs, or -1.
  pid_t helper() const { return helper_; }

  // What the listing's process and the helper share.
  struct Shared;

 private:
  ReadAheadSettings settings_;
  Shared* shared_ = nullptr;
  pid_t helper_ = -1;
};

}  // namespace wadroll

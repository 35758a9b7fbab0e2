// ReadAhead: asks the system to bring the coming description files into memory while the
// listing works on earlier ones, so that a first run over a collection on a slow disk does not
// wait for every file in turn. It only ever reads: the listing's own opens, reads, locks and
// failures stay exactly as they are without it. RealReadAhead does it on the platform;
// NoReadAhead does nothing and FakeReadAhead records what it was told, for tests.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/file_system.h"

namespace wadroll {

class ReadAhead {
 public:
  virtual ~ReadAhead() = default;
  // Starts on the list file that the listing has open under `listName` as the file `listId`.
  virtual void start(std::string_view listName, FileId listId) = 0;
  // The listing has handled `entries` list lines: the read-ahead may go a window past them.
  virtual void passed(std::uint64_t entries) = 0;
  // Ends the read-ahead and waits until it has ended. Safe to call twice, or without a start.
  virtual void stop() = 0;
};

class NoReadAhead : public ReadAhead {
 public:
  void start(std::string_view, FileId) override {}
  void passed(std::uint64_t) override {}
  void stop() override {}
};

}  // namespace wadroll

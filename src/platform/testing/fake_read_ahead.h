// FakeReadAhead: a read-ahead for tests that reads nothing and records what it was told.
#pragma once

#include <string>

#include "platform/read_ahead.h"

namespace wadroll {

class FakeReadAhead : public ReadAhead {
 public:
  void start(std::string_view listName, FileId listId) override {
    startedOn = listName;
    startedWith = listId;
    running = true;
  }
  void passed(std::uint64_t entries) override { passedEntries = entries; }
  void stop() override {
    running = false;
    ++stops;
  }

  std::string startedOn;  // empty: never started
  FileId startedWith;
  std::uint64_t passedEntries = 0;
  bool running = false;
  int stops = 0;
};

}  // namespace wadroll

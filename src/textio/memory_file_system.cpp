/*
 * Keeps named files in memory, with faults, short reads and limited space on demand, so that code
 * using the file system can be tested without a disk. Each name maps to an entry holding shared
 * bytes, a kind, an identity and any faults set for it; opening hands out a MemoryFile that shares
 * those bytes and keeps its own read position. What one open file writes is therefore seen at once
 * by the others and by `contents`. Open files also refer back to this object for the settings
 * common to all files, so it must outlive them.
 */
#include "textio/memory_file_system.h"

#include <algorithm>
#include <cstring>

namespace wadroll {

// An open file. Sharing ownership of the bytes keeps it usable after its entry is removed or
// replaced.
class MemoryFileSystem::MemoryFile : public OpenFile {
 public:
  MemoryFile(MemoryFileSystem& owner, std::shared_ptr<std::string> bytes, FileKind kind, FileId id,
             std::optional<std::pair<std::size_t, IoFault>> readFault)
      : owner_(owner),
        bytes_(std::move(bytes)),
        kind_(kind),
        id_(id),
        readFault_(readFault) {}

  FileKind kind() const override { return kind_; }
  FileId id() const override { return id_; }

  IoResult read(char* buffer, std::size_t size) override {
    // Reached only once all bytes before the fault have been handed out. From then on every read
    // fails, since the position no longer moves.
    if (readFault_ && position_ >= readFault_->first) {
      return {0, readFault_->second};
    }
    // Another open file may have truncated the bytes below this position; taking the smaller value
    // keeps the unsigned subtraction from wrapping round, and the read then finds nothing.
    std::size_t available = bytes_->size() - std::min(position_, bytes_->size());
    if (readFault_) {
      // Stops short of the fault: with a fault after 3 bytes, a read of 512 from the start gives
      // 3, and the next one fails. The check above guarantees that the position is below the fault
      // here.
      available = std::min(available, readFault_->first - position_);
    }
    if (owner_.readPiece_ != 0) {
      available = std::min(available, owner_.readPiece_);
    }
    const std::size_t count = std::min(size, available);
    std::memcpy(buffer, bytes_->data() + position_, count);
    position_ += count;
    return {count, IoFault::None};
  }

  IoResult write(const char* data, std::size_t size) override {
    std::size_t count = size;
    // The space is one budget for all files of this object. When it runs out, the write takes what
    // fits and reports a short count without a fault: with 5 bytes free, a write of 8 returns 5.
    if (owner_.freeSpace_) {
      count = std::min(count, *owner_.freeSpace_);
      *owner_.freeSpace_ -= count;
    }
    // Writing goes to the end of the bytes and leaves the read position alone.
    bytes_->append(data, count);
    return {count, IoFault::None};
  }

  IoFault truncate() override {
    // The cut bytes go back to the budget, so rewriting a file of the same size needs no further
    // space.
    if (owner_.freeSpace_) {
      *owner_.freeSpace_ += bytes_->size();
    }
    bytes_->clear();
    return IoFault::None;
  }

 private:
  MemoryFileSystem& owner_;
  std::shared_ptr<std::string> bytes_;
  FileKind kind_;
  FileId id_;
  std::optional<std::pair<std::size_t, IoFault>> readFault_;
  std::size_t position_ = 0;
};

void MemoryFileSystem::add(std::string_view name, std::string_view bytes, FileKind kind) {
  Entry& entry = entries_[std::string(name)];
  // New bytes and a new inode make this a different file: one opened earlier under the name keeps
  // the old bytes and identity. Faults and the count of openings stay with the entry.
  entry.bytes = std::make_shared<std::string>(bytes);
  entry.kind = kind;
  entry.inode = nextInode_++;
}

void MemoryFileSystem::remove(std::string_view name) {
  if (auto found = entries_.find(name); found != entries_.end()) {
    entries_.erase(found);
  }
}

std::optional<std::string> MemoryFileSystem::contents(std::string_view name) const {
  auto found = entries_.find(name);
  // An entry may exist only because a fault was set for its name; without bytes it does not count
  // as a file.
  if (found == entries_.end() || !found->second.bytes) {
    return std::nullopt;
  }
  return *found->second.bytes;
}

void MemoryFileSystem::failOpening(std::string_view name, IoFault fault) {
  // Creates the entry if needed, but gives it no bytes, so the name can fail to open without
  // existing as a file.
  entries_[std::string(name)].openFault = fault;
}

void MemoryFileSystem::failReading(std::string_view name, std::size_t afterBytes, IoFault fault) {
  entries_[std::string(name)].readFault = std::make_pair(afterBytes, fault);
}

int MemoryFileSystem::openings(std::string_view name) const {
  auto found = entries_.find(name);
  return found == entries_.end() ? 0 : found->second.openings;
}

OpenResult MemoryFileSystem::openForReading(std::string_view name) {
  auto found = entries_.find(name);
  if (found == entries_.end()) {
    return {nullptr, IoFault::NotFound};
  }
  Entry& entry = found->second;
  // Failed attempts count too, provided the name has an entry.
  ++entry.openings;
  if (entry.openFault) {
    return {nullptr, *entry.openFault};
  }
  if (!entry.bytes) {
    return {nullptr, IoFault::NotFound};
  }
  return {std::make_unique<MemoryFile>(*this, entry.bytes, entry.kind, FileId{0, entry.inode},
                                       entry.readFault),
          IoFault::None};
}

OpenResult MemoryFileSystem::openForWriting(std::string_view name) {
  auto found = entries_.find(name);
  if (found == entries_.end() || !found->second.bytes) {
    // Returns before `add`, so a failed opening does not leave an empty file behind.
    if (found != entries_.end() && found->second.openFault) {
      ++found->second.openings;
      return {nullptr, *found->second.openFault};
    }
    add(name, "");
    // The earlier search may have ended at no entry, so the new one has to be looked up.
    found = entries_.find(name);
  }
  Entry& entry = found->second;
  ++entry.openings;
  if (entry.openFault) {
    return {nullptr, *entry.openFault};
  }
  // An existing file keeps its bytes here; cutting it is a separate call to `truncate`. A read
  // fault set for the name is not passed on to a file opened for writing.
  return {std::make_unique<MemoryFile>(*this, entry.bytes, entry.kind, FileId{0, entry.inode},
                                       std::nullopt),
          IoFault::None};
}

std::optional<FileId> MemoryFileSystem::identify(std::string_view name) {
  auto found = entries_.find(name);
  if (found == entries_.end() || !found->second.bytes) {
    return std::nullopt;
  }
  // The same identity that an open file of this name reports, so the two can be compared without
  // opening the file again or raising its count of openings.
  return FileId{0, found->second.inode};
}

OpenResult MemoryFileSystem::openKeyboard() {
  // A copy taken at this moment: each opening starts at the first key, and later changes to
  // `keyboardInput` do not reach it. The 1 in its identity sets it apart from the named files,
  // which have 0 there.
  auto bytes = std::make_shared<std::string>(keyboardInput);
  return {std::make_unique<MemoryFile>(*this, bytes, FileKind::Terminal, FileId{1, 0}, std::nullopt),
          IoFault::None};
}

// CONS: appends to `standardOutput`, which outlives the open file as a member of this object.
OpenResult MemoryFileSystem::openStandardOutput() {
  class StandardOutputFile : public OpenFile {
   public:
    explicit StandardOutputFile(std::string& sink) : sink_(sink) {}
    FileKind kind() const override { return FileKind::Stream; }
    FileId id() const override { return {1, 1}; }
    IoResult read(char*, std::size_t) override { return {0, IoFault::Failed}; }
    IoResult write(const char* data, std::size_t size) override {
      sink_.append(data, size);
      return {size, IoFault::None};
    }
    IoFault truncate() override { return IoFault::None; }

   private:
    std::string& sink_;
  };
  return {std::make_unique<StandardOutputFile>(standardOutput), IoFault::None};
}

}  // namespace wadroll

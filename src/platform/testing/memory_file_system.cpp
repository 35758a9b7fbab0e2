/*
 * Keeps named files in a map and hands out open files that work on shared bytes, so what one
 * opening writes another can read. Read and write faults are copied into an open file at opening,
 * so they must be set beforehand; close faults and interruptions sit in the shared data and reach
 * files already open. Piece size and free space are looked up in the file system while reading and
 * writing, so it must outlive its open files.
 */
#include "platform/testing/memory_file_system.h"

#include <algorithm>
#include <cstring>

namespace wadroll {

class MemoryFileSystem::MemoryFile : public OpenFile {
 public:
  using Fault = std::optional<std::pair<std::size_t, IoFault>>;

  MemoryFile(MemoryFileSystem& owner, std::shared_ptr<Data> data, FileKind kind, FileId id,
             Fault readFault, Fault writeFault)
      : owner_(owner),
        data_(std::move(data)),
        kind_(kind),
        id_(id),
        readFault_(readFault),
        writeFault_(writeFault),
        sizeWhenOpened_(data_->bytes.size()) {}

  FileKind kind() const override { return kind_; }
  FileId id() const override { return id_; }
  // Fixed at opening, so bytes written later do not change it; a device reports 0.
  std::uint64_t size() const override { return kind_ == FileKind::Disk ? sizeWhenOpened_ : 0; }

  IoResult read(char* buffer, std::size_t size) override {
    // Checked first, so the subtraction from the limit below cannot wrap. With a fault after 10
    // bytes, a read of 16 returns at most 10 and the next call fails; a file shorter than 10 bytes
    // just ends, without the fault.
    if (readFault_ && position_ >= readFault_->first) {
      return {0, readFault_->second};
    }
    const std::string& bytes = data_->bytes;
    std::size_t available = bytes.size() - std::min(position_, bytes.size());
    if (readFault_) {
      available = std::min(available, readFault_->first - position_);
    }
    if (owner_.readPiece_ != 0) {
      available = std::min(available, owner_.readPiece_);
    }
    const std::size_t count = std::min(size, available);
    std::memcpy(buffer, bytes.data() + position_, count);
    position_ += count;
    data_->bytesRead += count;
    return {count, IoFault::None};
  }

  IoResult write(const char* data, std::size_t size) override {
    ++data_->writeCalls;
    // An interrupted call counts in writeCalls but not in written_, and it comes before the write
    // fault, so the retry may still fail.
    if (data_->interruptedWrites > 0) {
      --data_->interruptedWrites;
      return {0, IoFault::Interrupted};
    }
    // With a limit of 10 and 8 bytes written, a write of 3 stores nothing, while one of 2 still
    // passes.
    if (writeFault_ && written_ + size > writeFault_->first) {
      return {0, writeFault_->second};
    }
    std::size_t count = size;
    // A full disk shows as a short count without a fault: with 3 bytes left, a write of 5 returns
    // 3 and the next returns 0.
    if (owner_.freeSpace_) {
      count = std::min(count, *owner_.freeSpace_);
      *owner_.freeSpace_ -= count;
    }
    data_->bytes.append(data, count);
    written_ += count;
    return {count, IoFault::None};
  }

  IoFault close() override { return data_->closeFault; }

  IoFault truncate() override {
    if (owner_.freeSpace_) {
      *owner_.freeSpace_ += data_->bytes.size();
    }
    data_->bytes.clear();
    return IoFault::None;
  }

 private:
  MemoryFileSystem& owner_;
  std::shared_ptr<Data> data_;
  FileKind kind_;
  FileId id_;
  Fault readFault_;
  Fault writeFault_;
  std::uint64_t sizeWhenOpened_;
  std::size_t position_ = 0;
  std::size_t written_ = 0;
};

void MemoryFileSystem::add(std::string_view name, std::string_view bytes, FileKind kind) {
  // An existing entry is reused, so its faults and opening count survive a replacement. The fresh
  // Data resets the read and write counters, the close fault and pending interruptions, while
  // files already open keep the old bytes.
  Entry& entry = entries_[std::string(name)];
  entry.data = std::make_shared<Data>();
  entry.data->bytes = bytes;
  entry.kind = kind;
  entry.inode = nextInode_++;
}

const MemoryFileSystem::Entry* MemoryFileSystem::find(std::string_view name) const {
  auto found = entries_.find(name);
  return found == entries_.end() ? nullptr : &found->second;
}

std::optional<std::string> MemoryFileSystem::contents(std::string_view name) const {
  const Entry* entry = find(name);
  if (entry == nullptr || !entry->data) {
    return std::nullopt;
  }
  return entry->data->bytes;
}

void MemoryFileSystem::failOpening(std::string_view name, IoFault fault) {
  // May create an entry without data; contents() and identify() still treat such a name as
  // missing.
  entries_[std::string(name)].openFault = fault;
}

void MemoryFileSystem::failReading(std::string_view name, std::size_t afterBytes, IoFault fault) {
  entries_[std::string(name)].readFault = std::make_pair(afterBytes, fault);
}

void MemoryFileSystem::failWriting(std::string_view name, std::size_t afterBytes, IoFault fault) {
  entries_[std::string(name)].writeFault = std::make_pair(afterBytes, fault);
}

void MemoryFileSystem::failClosing(std::string_view name, IoFault fault) {
  // The fault lives in Data, so the file must exist first; this also makes the lookup below
  // certain to succeed.
  if (!contents(name)) {
    add(name, "");
  }
  entries_.find(name)->second.data->closeFault = fault;
}

void MemoryFileSystem::interruptWriting(std::string_view name, int calls) {
  if (!contents(name)) {
    add(name, "");
  }
  entries_.find(name)->second.data->interruptedWrites = calls;
}

int MemoryFileSystem::openings(std::string_view name) const {
  const Entry* entry = find(name);
  return entry == nullptr ? 0 : entry->openings;
}

std::size_t MemoryFileSystem::bytesRead(std::string_view name) const {
  const Entry* entry = find(name);
  return entry == nullptr || !entry->data ? 0 : entry->data->bytesRead;
}

int MemoryFileSystem::writeCalls(std::string_view name) const {
  const Entry* entry = find(name);
  return entry == nullptr || !entry->data ? 0 : entry->data->writeCalls;
}

OpenResult MemoryFileSystem::openForReading(std::string_view name) {
  auto found = entries_.find(name);
  if (found == entries_.end()) {
    return {nullptr, IoFault::NotFound};
  }
  Entry& entry = found->second;
  ++entry.openings;
  // Tested before the data, so a name with only an open fault reports that fault rather than
  // NotFound.
  if (entry.openFault) {
    return {nullptr, *entry.openFault};
  }
  if (!entry.data) {
    return {nullptr, IoFault::NotFound};
  }
  return {std::make_unique<MemoryFile>(*this, entry.data, entry.kind, FileId{0, entry.inode},
                                       entry.readFault, std::nullopt),
          IoFault::None};
}

OpenResult MemoryFileSystem::openForWriting(std::string_view name) {
  auto found = entries_.find(name);
  if (found == entries_.end() || !found->second.data) {
    // Handled before add(), so an opening that is set to fail does not create the file.
    if (found != entries_.end() && found->second.openFault) {
      ++found->second.openings;
      return {nullptr, *found->second.openFault};
    }
    // A new file keeps the faults set for its name beforehand.
    add(name, "");
    found = entries_.find(name);
  }
  Entry& entry = found->second;
  ++entry.openings;
  if (entry.openFault) {
    return {nullptr, *entry.openFault};
  }
  // Existing bytes stay until truncate() is called; writes without it append to them.
  return {std::make_unique<MemoryFile>(*this, entry.data, entry.kind, FileId{0, entry.inode},
                                       std::nullopt, entry.writeFault),
          IoFault::None};
}

std::optional<FileId> MemoryFileSystem::identify(std::string_view name) {
  const Entry* entry = find(name);
  if (entry == nullptr || !entry->data) {
    return std::nullopt;
  }
  return FileId{0, entry->inode};
}

// Names are flat keys here; they all stand in one root directory.
std::string MemoryFileSystem::urlPath(std::string_view name) {
  return name.starts_with('/') ? std::string(name) : "/" + std::string(name);
}

OpenResult MemoryFileSystem::openKeyboard() {
  // Each opening copies keyboardInput and reads it from the start; later changes to the string do
  // not reach it.
  auto data = std::make_shared<Data>();
  data->bytes = keyboardInput;
  return {std::make_unique<MemoryFile>(*this, data, FileKind::Terminal, FileId{1, 0}, std::nullopt,
                                       std::nullopt),
          IoFault::None};
}

// CONS: appends to `standardOutput`, which outlives the open file as a member of this object.
OpenResult MemoryFileSystem::openStandardOutput() {
  // Writes here bypass the free space, faults and counters that named files obey.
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

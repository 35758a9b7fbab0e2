// MemoryFileSystem: files held in memory, for tests. Besides plain files it can stand in for
// devices, make an open, a read or a write fail, hand out data in small pieces, run out of disk
// room, be interrupted by a signal, and tell how much of a file was read and in how many writes
// it was written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_system.h"

namespace wadroll {

class MemoryFileSystem : public FileSystem {
 public:
  // Adds or replaces a file. A file of kind Terminal or Stream is read and written as a device.
  void add(std::string_view name, std::string_view bytes, FileKind kind = FileKind::Disk);
  std::optional<std::string> contents(std::string_view name) const;

  // Makes every later opening of `name` fail with `fault`.
  void failOpening(std::string_view name, IoFault fault);
  // Makes reading `name` fail with `fault` once `afterBytes` bytes have been read.
  void failReading(std::string_view name, std::size_t afterBytes, IoFault fault);
  // Makes a write to `name` fail with `fault`, writing nothing, when it would take the bytes
  // written through one opening beyond `afterBytes`.
  void failWriting(std::string_view name, std::size_t afterBytes, IoFault fault);
  // Makes closing any opening of `name` report `fault`, as a system may report a full disk only
  // then. Creates `name` empty when it is missing.
  void failClosing(std::string_view name, IoFault fault);
  // Makes the next `calls` write calls to `name` return Interrupted without writing, as when a
  // signal arrives while a write waits. Creates `name` empty when it is missing.
  void interruptWriting(std::string_view name, int calls);
  // Hands out at most `bytes` bytes per read call, to move block boundaries around.
  void setReadPieceSize(std::size_t bytes) { readPiece_ = bytes; }
  // Lets all files together grow by at most `bytes` more bytes; further writes come up short.
  void setFreeSpace(std::size_t bytes) { freeSpace_ = bytes; }

  // How often `name` was opened, for reading or writing.
  int openings(std::string_view name) const;
  // How many bytes of `name` read calls have handed out, over all its openings.
  std::size_t bytesRead(std::string_view name) const;
  // How many write calls reached `name`, over all its openings.
  int writeCalls(std::string_view name) const;

  std::string keyboardInput;   // what KYBD: gives
  std::string standardOutput;  // what CONS: received

  OpenResult openForReading(std::string_view name) override;
  OpenResult openForWriting(std::string_view name) override;
  std::optional<FileId> identify(std::string_view name) override;
  std::string urlPath(std::string_view name) override;
  OpenResult openKeyboard() override;
  OpenResult openStandardOutput() override;

 private:
  // What the open files of one name share with the file system.
  struct Data {
    std::string bytes;
    std::size_t bytesRead = 0;
    int writeCalls = 0;
    int interruptedWrites = 0;
    IoFault closeFault = IoFault::None;
  };
  struct Entry {
    std::shared_ptr<Data> data;  // null for a name that only has a fault set so far
    FileKind kind = FileKind::Disk;
    std::uint64_t inode = 0;
    std::optional<IoFault> openFault;
    std::optional<std::pair<std::size_t, IoFault>> readFault;
    std::optional<std::pair<std::size_t, IoFault>> writeFault;
    int openings = 0;
  };
  class MemoryFile;

  const Entry* find(std::string_view name) const;

  std::map<std::string, Entry, std::less<>> entries_;
  std::uint64_t nextInode_ = 1;
  std::size_t readPiece_ = 0;  // 0: no limit
  std::optional<std::size_t> freeSpace_;
};

}  // namespace wadroll

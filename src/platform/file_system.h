// The files the tool reads and writes, seen through a small interface: RealFileSystem opens
// them on the platform, MemoryFileSystem holds them in memory for tests. Names reach this
// interface already checked (file_names.h); resolving them on the platform is its own business.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace wadroll {

// Why an operation on a file failed, in the terms the error numbers of the file layer need.
enum class IoFault : std::uint8_t {
  None,
  NotFound,       // the file itself does not exist
  PathNotFound,   // a directory on the way does not exist, or is no directory
  AccessDenied,   // refused: permissions, a read-only file system, a directory
  Locked,         // another program holds a lock on the file
  DirectoryFull,  // no room for a new directory entry
  NoHandles,      // the process or the system has no free file handle
  NoMemory,       // the system has no memory left to open the file
  DiskFull,       // no room for the data
  NotReady,       // a device or a named pipe with nobody at its other end
  Interrupted,    // a signal arrived while the call waited
  Failed,         // anything else
};

enum class FileKind : std::uint8_t {
  Disk,      // a regular file: read in large blocks, Ctrl-Z marks its end
  Terminal,  // an interactive terminal: read a byte at a time
  Stream,    // another character device: read a byte at a time, nothing read ahead
  Pipe,      // a pipe: read as a character device, but Ctrl-Z marks its end as on a disk file
};

// Tells two open files apart; the same file under any name or link has the same id.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

struct IoResult {
  std::size_t bytes = 0;
  IoFault fault = IoFault::None;
};

class OpenFile {
 public:
  virtual ~OpenFile() = default;
  virtual FileKind kind() const = 0;
  virtual FileId id() const = 0;
  // The size in bytes of a disk file when it was opened; 0 for other files, or when unknown.
  virtual std::uint64_t size() const { return 0; }
  // Reads up to `size` bytes; zero bytes without a fault means the end of the data.
  virtual IoResult read(char* buffer, std::size_t size) = 0;
  // Writes up to `size` bytes; fewer bytes without a fault means the medium is full.
  virtual IoResult write(const char* data, std::size_t size) = 0;
  // Cuts the file to length zero.
  virtual IoFault truncate() = 0;
  // Releases the file. The system may only now report that what was written did not reach the
  // medium (a full disk or quota, an I/O error); the file is released all the same. Called at
  // most once; a file that is destroyed without it is released without a report.
  virtual IoFault close() { return IoFault::None; }
};

struct OpenResult {
  std::unique_ptr<OpenFile> file;  // null exactly when fault is not None
  IoFault fault = IoFault::None;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual OpenResult openForReading(std::string_view name) = 0;
  // Opens for writing without changing the file, creating it empty when it is missing.
  virtual OpenResult openForWriting(std::string_view name) = 0;
  // The id of the file a name denotes, when it exists.
  virtual std::optional<FileId> identify(std::string_view name) = 0;
  // The path part of a file:// URL that names the file a name denotes, as opening it would find
  // it: the path from the root with "/" between its parts, in the bytes a URL carries (on POSIX
  // the name's own bytes; on Windows UTF-8, with a "/" before the drive letter). Nothing is
  // checked: a name that denotes no file gets a path all the same.
  virtual std::string urlPath(std::string_view name) = 0;
  // `name` as the system will open it, where that differs from the bytes given: Windows drops
  // the dots that end a name, so OUT.HTM. is written as OUT.HTM. Elsewhere the name itself.
  virtual std::string openedName(std::string_view name) { return std::string(name); }
  // The text of `name` in UTF-8 where the system reads names in a character set of its own
  // (Windows: its OEM code page), so that a listing shows the name that was opened. None where a
  // name is bytes only: its text is then told by its bytes, as any other text's.
  virtual std::optional<std::string> nameText(std::string_view) { return std::nullopt; }
  // The keyboard (KYBD:) for reading and standard output (CONS:) for writing.
  virtual OpenResult openKeyboard() = 0;
  virtual OpenResult openStandardOutput() = 0;
};

}  // namespace wadroll

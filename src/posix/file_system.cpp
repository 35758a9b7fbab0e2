#include "posix/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "posix/stop_signals.h"
#include "text/ascii.h"

namespace wadroll {
namespace {

class PosixFile final : public OpenFile {
 public:
  PosixFile(int fd, FileKind kind, FileId id, std::uint64_t size = 0)
      : fd_(fd), kind_(kind), id_(id), size_(size) {}
  ~PosixFile() override {
    if (fd_ >= 0) {
      ::close(fd_);
      releaseHold();
    }
  }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  // A listing closes each description file just before it opens the next, so the memory of the
  // last file released is kept for the next one opened instead of going back to the heap: no
  // allocation per entry.
  static void* operator new(std::size_t size) {
    if (void* const kept = std::exchange(spare_.block, nullptr)) {
      return kept;
    }
    return ::operator new(size);
  }
  static void operator delete(void* block) {
    if (spare_.block == nullptr) {
      spare_.block = block;
    } else {
      ::operator delete(block);
    }
  }

  FileKind kind() const override { return kind_; }
  FileId id() const override { return id_; }
  std::uint64_t size() const override { return size_; }

  // A named pipe opened before any writer has come would read as ended at once: read(2) reports
  // the end of the data whenever the pipe has no writer. Its first read therefore waits until a
  // writer has come (poll(2) reports nothing for a named pipe that never had one), as a reader
  // waits for a file's data; after that the end is the writers' going, as for every pipe.
  void awaitWriter() { awaitingWriter_ = true; }

  // This writer holds its lock on the file until it is closed, and `held` tells this file
  // system's reading so until then.
  void hold(std::shared_ptr<HeldLocks> held) {
    held->files.push_back(id_);
    held_ = std::move(held);
  }

  IoResult read(char* buffer, std::size_t size) override {
    if (awaitingWriter_) {
      pollfd wanted{fd_, POLLIN, 0};
      if (pollUnlessStopped(wanted) < 0) {
        return {0, errno == EINTR ? IoFault::Interrupted : IoFault::Failed};
      }
      awaitingWriter_ = false;
    }
    const ssize_t count = ::read(fd_, buffer, size);
    if (count >= 0) {
      return {static_cast<std::size_t>(count), IoFault::None};
    }
    return {0, errno == EINTR ? IoFault::Interrupted : IoFault::Failed};
  }

  IoResult write(const char* data, std::size_t size) override {
    const ssize_t count = ::write(fd_, data, size);
    if (count >= 0) {
      return {static_cast<std::size_t>(count), IoFault::None};
    }
    switch (errno) {
      case EINTR:
        return {0, IoFault::Interrupted};
      case EPIPE:
        // Nobody reads the pipe any more: the run ends as SIGPIPE ends it, also where that
        // signal is blocked and never delivered.
        noteBrokenPipe();
        return {0, IoFault::Failed};
      case ENOSPC:
      case EDQUOT:
      case EFBIG:
        return {0, IoFault::DiskFull};
      case EACCES:
      case EPERM:
        return {0, IoFault::AccessDenied};
      default:
        return {0, IoFault::Failed};
    }
  }

  IoFault truncate() override { return ::ftruncate(fd_, 0) == 0 ? IoFault::None : IoFault::Failed; }

  // The descriptor is released whatever close reports, an interrupted close included, so it is
  // never closed twice.
  IoFault close() override {
    const int fd = fd_;
    fd_ = -1;
    const int closed = ::close(fd);
    const int error = errno;
    releaseHold();
    errno = error;
    if (closed == 0 || errno == EINTR) {
      return IoFault::None;
    }
    return errno == ENOSPC || errno == EDQUOT ? IoFault::DiskFull : IoFault::Failed;
  }

 private:
  void releaseHold() {
    if (held_) {
      std::vector<FileId>& files = held_->files;
      if (const auto found = std::find(files.begin(), files.end(), id_); found != files.end()) {
        files.erase(found);
      }
      held_.reset();
    }
  }

  int fd_;
  FileKind kind_;
  FileId id_;
  std::uint64_t size_;
  bool awaitingWriter_ = false;
  std::shared_ptr<HeldLocks> held_;  // a writer's, while it holds its lock
  // The block kept, one per thread, so that no thread waits for another; a block released on
  // another thread than the one that took it is an ordinary heap block all the same.
  struct Spare {
    void* block = nullptr;
    ~Spare() { ::operator delete(block); }
  };
  static thread_local Spare spare_;
};

thread_local PosixFile::Spare PosixFile::spare_;

bool isDirectory(const std::string& path) {
  struct stat status {};
  return ::stat(path.empty() ? "." : path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string directoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

IoFault openFault(int error, const std::string& path, bool creating) {
  switch (error) {
    case ENOENT:
      return isDirectory(directoryOf(path)) ? IoFault::NotFound : IoFault::PathNotFound;
    case ENOTDIR:
      return IoFault::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return IoFault::AccessDenied;
    case EMFILE:
    case ENFILE:
      return IoFault::NoHandles;
    case ENOSPC:
    case EDQUOT:
      return creating ? IoFault::DirectoryFull : IoFault::Failed;
    case ENXIO:
    case ENODEV:
      // Writing a named pipe that nobody reads, or a device file with no device behind it.
      return IoFault::NotReady;
    case ENOMEM:
      return IoFault::NoMemory;
    case EINTR:
      return IoFault::Interrupted;
    default:
      return IoFault::Failed;
  }
}

// Takes an exclusive record lock on the whole file, held until the file is closed, so that two
// runs cannot write one listing at once: the second finds the first's lock and is refused. False
// when another program holds a record lock on the file. It is a lock of the open file (F_OFD_*),
// not of the process: the run may read its own output file as a description file, and closing
// that reader would release a lock of the process. Nor is it a flock lock, which the shared
// flock probe of that reading would see as another program's. Where the system has no such
// locks, the file is written without one.
bool holdWriteLock(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) {
    return true;
  }
  return errno != EAGAIN && errno != EACCES;
}

// True when another program holds an exclusive record lock on any part of the file: one held
// through fcntl or lockf by a process, or an open file description's. The query asks whether a
// read lock on the whole file could be taken, which only such a lock forbids, since a shared lock
// never keeps a reader out. (Asked for a write lock instead, the system reports the first lock of
// any kind that is in the way, and a shared lock there hides an exclusive one after it; SQLite
// holds both while it writes.) Where the system has no open file description locks, nothing is
// known of record locks, and the file is read.
bool recordLockedByOthers(int fd) {
  struct flock query {};
  query.l_type = F_RDLCK;
  query.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_GETLK, &query) == 0 && query.l_type != F_UNLCK;
}

// True when another program holds a lock that forbids this access. Reading is refused by an
// exclusive lock: a whole-file one, whose probe takes a shared lock that the close releases,
// because every description file is opened this way; or a record lock on any part of the file,
// unless this file system holds it itself as a writer (`ownWriteLock`): a run may list its own
// output. Writing is refused by a record lock or a whole-file lock, and takes a lock of its own
// that it holds until the file is closed (holdWriteLock).
bool lockedByOthers(int fd, bool writing, bool ownWriteLock) {
  if (writing && !holdWriteLock(fd)) {
    return true;
  }
  if (::flock(fd, (writing ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    return errno == EWOULDBLOCK;
  }
  if (writing) {
    ::flock(fd, LOCK_UN);
    return false;
  }
  return !ownWriteLock && recordLockedByOthers(fd);
}

FileKind kindOf(int fd, const struct stat& status) {
  if (S_ISREG(status.st_mode)) {
    return FileKind::Disk;
  }
  if (S_ISFIFO(status.st_mode)) {
    return FileKind::Pipe;
  }
  return ::isatty(fd) ? FileKind::Terminal : FileKind::Stream;
}

// Opens `path` without blocking on a pipe that has no other end yet, then makes the file
// blocking again, so that reads wait for data but an open never hangs; a named pipe's first read
// waits for its writer (PosixFile::awaitWriter). A file opened for writing is added to `held` for
// as long as it holds its lock.
OpenResult openPath(const std::string& path, bool writing, const std::shared_ptr<HeldLocks>& held) {
  const int flags = (writing ? O_WRONLY | O_CREAT : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    return {nullptr, openFault(errno, path, writing)};
  }
  // Not cleared first: fstat fills it, and nothing reads it when fstat fails.
  struct stat status;
  IoFault fault = IoFault::None;
  if (::fstat(fd, &status) != 0) {
    fault = IoFault::Failed;
  } else if (S_ISDIR(status.st_mode)) {
    fault = IoFault::AccessDenied;
  } else if (S_ISREG(status.st_mode) &&
             lockedByOthers(fd, writing, !writing && held->holds(fileIdOf(status)))) {
    fault = IoFault::Locked;
  } else if (!S_ISREG(status.st_mode) &&
             ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    // O_NONBLOCK means nothing for a regular file; only a device or a pipe must block again.
    fault = IoFault::Failed;
  }
  if (fault != IoFault::None) {
    ::close(fd);
    return {nullptr, fault};
  }
  const FileId id = fileIdOf(status);
  const auto size = S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
  auto file = std::make_unique<PosixFile>(fd, kindOf(fd, status), id, size);
  if (S_ISFIFO(status.st_mode) && !writing) {
    file->awaitWriter();
  }
  if (S_ISREG(status.st_mode) && writing) {
    file->hold(held);
  }
  return {std::move(file), IoFault::None};
}

// The path a name is opened under: an existing file in another letter case is found, for
// writing as well, so that writing OUT.TXT as out.txt does not make a second file beside it.
std::string resolvedPath(std::string_view name) {
  return matchLetterCase(platformPath(name));
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) {
      return false;
    }
  }
  return true;
}

bool exists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

// The entry of `directory` that matches `part` regardless of letter case, first in byte order.
std::string findEntry(const std::string& directory, const std::string& part) {
  std::string best;
  DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) {
    return best;
  }
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view candidate = entry->d_name;
    if (equalIgnoringCase(candidate, part) && (best.empty() || candidate < best)) {
      best = candidate;
    }
  }
  ::closedir(listing);
  return best;
}

}  // namespace

bool assignPlatformPath(std::string& path, std::string_view name) {
  bool asNamed = true;
  if (name.size() >= 2 && name[1] == ':' && isAsciiLetter(name[0])) {
    name.remove_prefix(2);
    asNamed = false;
  }
  if (name.empty()) {
    path.assign(".");  // "C:" alone: the current directory
    return false;
  }
  path.assign(name);
  if (name.find('\\') == std::string_view::npos) {
    return asNamed;
  }
  std::replace(path.begin(), path.end(), '\\', '/');
  return false;
}

std::string platformPath(std::string_view name) {
  std::string path;
  assignPlatformPath(path, name);
  return path;
}

std::string matchLetterCase(const std::string& path) {
  if (exists(path)) {
    return path;
  }
  std::string result = path.starts_with('/') ? "/" : "";
  std::size_t start = result.size();
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) {
      end = path.size();
    }
    const std::string part = path.substr(start, end - start);
    const std::string directory = result;
    if (!part.empty()) {
      std::string chosen = part;
      if (part != "." && part != ".." && !exists(directory + part)) {
        const std::string found = findEntry(directory, part);
        if (found.empty()) {
          // Nothing matches: the rest stays as given, and opening it tells what is missing.
          return result + path.substr(start);
        }
        chosen = found;
      }
      result += chosen;
      if (end < path.size()) {
        result += '/';
      }
    }
    start = end + 1;
  }
  return result;
}

FileId fileIdOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

void reserveStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      // The lowest free number is taken, and every lower one is open by now, so this is fd.
      const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
      if (opened >= 0 && opened != fd) {
        ::close(opened);
      }
    }
  }
}

OpenResult RealFileSystem::openForReading(std::string_view name) {
  std::string& path = readPaths_[lastRead_ ^ 1];
  bool pathIsName = assignPlatformPath(path, name);
  // A name that exists as given needs no letter-case matching, which costs a lookup per open.
  OpenResult opened = openPath(path, false, held_);
  if (opened.fault == IoFault::NotFound || opened.fault == IoFault::PathNotFound) {
    std::string matched = matchLetterCase(path);
    if (matched != path) {
      opened = openPath(matched, false, held_);
      path = std::move(matched);
      pathIsName = false;
    }
  }
  if (opened.file) {
    lastRead_ ^= 1;
    lastReadPathIsName_ = pathIsName;
    if (!pathIsName) {
      lastReadName_.assign(name);
    }
  }
  return opened;
}

OpenResult RealFileSystem::openForWriting(std::string_view name) {
  return openPath(resolvedPath(name), true, held_);
}

std::optional<FileId> RealFileSystem::identify(std::string_view name) {
  struct stat status {};
  const std::string path = resolvedPath(name);
  if (::stat(path.c_str(), &status) != 0) {
    return std::nullopt;
  }
  return fileIdOf(status);
}

std::string RealFileSystem::urlPath(std::string_view name) {
  // A listing asks for the file it has just read: its path is known without a lookup.
  const std::string& lastReadPath = readPaths_[lastRead_];
  const bool lastRead = lastReadPathIsName_ ? name == lastReadPath : name == lastReadName_;
  std::string path = lastRead ? lastReadPath : resolvedPath(name);
  std::error_code error;
  if (!path.starts_with('/')) {
    if (currentDirectory_.empty()) {
      // A run never changes its directory; asking once saves a system call per entry.
      currentDirectory_ = std::filesystem::current_path(error).string();
      if (error) {
        return path;
      }
    }
    path.insert(0, currentDirectory_ + "/");
  }
  if (path.find("/.") == std::string::npos && path.find("//") == std::string::npos) {
    return path;  // no "." or ".." parts and no empty ones: nothing to tidy
  }
  // After a link ".." leads out of the link's target, not back to where the link stands, so
  // there the links are resolved, at a system call per part of the path.
  if (path.find("/../") != std::string::npos || path.ends_with("/..")) {
    const std::filesystem::path found = std::filesystem::weakly_canonical(path, error);
    if (!error) {
      return found.string();
    }
  }
  return std::filesystem::path(path).lexically_normal().string();
}

// The keyboard is the terminal when there is one, else standard input.
OpenResult RealFileSystem::openKeyboard() {
  int fd = ::open("/dev/tty", O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  }
  if (fd < 0) {
    return {nullptr, IoFault::Failed};
  }
  struct stat status {};
  ::fstat(fd, &status);
  const FileId id = fileIdOf(status);
  return {std::make_unique<PosixFile>(fd, ::isatty(fd) ? FileKind::Terminal : FileKind::Stream, id),
          IoFault::None};
}

OpenResult RealFileSystem::openStandardOutput() {
  const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) {
    return {nullptr, IoFault::Failed};
  }
  struct stat status {};
  ::fstat(fd, &status);
  const FileId id = fileIdOf(status);
  return {std::make_unique<PosixFile>(fd, FileKind::Stream, id), IoFault::None};
}

}  // namespace wadroll

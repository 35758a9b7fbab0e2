#include "posix/collection_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace wadroll {
namespace {

// Words for the refusals that no system call makes, in the style of the system's own.
constexpr const char* kNotAFile = "Not a regular file";

// strerror_r in either of its forms, since files are read on several threads at once and
// strerror may share one buffer among them: the GNU form gives the words, the POSIX one fills
// the buffer.
[[maybe_unused]] const char* wordsFrom(int result, const char* buffer) {
  return result == 0 ? buffer : "Unknown error";
}
[[maybe_unused]] const char* wordsFrom(const char* words, const char*) {
  return words;
}

std::string systemWords(int error) {
  char buffer[256] = "";
  return wordsFrom(strerror_r(error, buffer, sizeof buffer), buffer);
}

WholeFile readFailure(int error) {
  ReadProblem problem = ReadProblem::Other;
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      problem = ReadProblem::NotFound;
      break;
    case EACCES:
    case EPERM:
      problem = ReadProblem::NotAllowed;
      break;
    default:
      break;
  }
  return {{}, 0, problem, systemWords(error)};
}

// The refusal a file's status calls for before anything is read, or None.
WholeFile refusalOf(const struct stat& status, std::size_t most) {
  if (S_ISDIR(status.st_mode)) {
    return {{}, 0, ReadProblem::IsFolder, systemWords(EISDIR)};
  }
  if (!S_ISREG(status.st_mode)) {
    return {{}, 0, ReadProblem::NotAFile, kNotAFile};
  }
  const auto size = static_cast<std::uint64_t>(status.st_size);
  if (size > most) {
    return {{}, size, ReadProblem::TooLarge, systemWords(EFBIG)};
  }
  return {{}, size, ReadProblem::None, {}};
}

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&&) = delete;
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) {
      ::close(std::exchange(fd_, -1));
    }
  }

 private:
  int fd_;
};

// Takes a write lock of the whole file, without waiting, that belongs to the open file itself
// rather than to the process: it lasts exactly as long as the file is open, and the kernel
// drops it when the process dies however it dies. That is what tells the file of a live run
// from one left behind by a killed one.
bool lockWhole(int fd) {
#ifdef F_OFD_SETLK
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
#else
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
#endif
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the temporary files of outputs into the same name that no live run holds: those left
// by a run that was killed before it could remove them. Anything that cannot be opened, locked
// or checked is left alone; the output does not depend on this succeeding.
void removeStaleTemporaries(const std::string& folder, std::string_view prefix) {
  DIR* const listing = ::opendir(folder.c_str());
  if (listing == nullptr) {
    return;
  }
  const int folderFd = ::dirfd(listing);
  while (const dirent* const entry = ::readdir(listing)) {
    if (!isTemporaryOf(entry->d_name, prefix)) {
      continue;
    }
    const Descriptor file(
        ::openat(folderFd, entry->d_name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (file.get() < 0 || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        !lockWhole(file.get())) {
      continue;
    }
    // Unlinked only while the name is still this file: another run may have cleaned it up
    // between the listing and the lock.
    struct stat named {};
    if (::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        sameFile(named, opened)) {
      ::unlinkat(folderFd, entry->d_name, 0);
    }
  }
  ::closedir(listing);
}

void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t count = ::write(fd, data, size);
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw OutputFailure(systemWords(errno));
    }
    data += count;
    size -= static_cast<std::size_t>(count);
  }
}

// `path` with its symbolic links followed one by one to the name they end at, which need not
// exist yet: a link to a file still to be made makes that file, as a shell's `>` does.
std::string linkedName(const std::string& path) {
  // As many links as Linux follows in one path before it gives up.
  constexpr int kMostLinks = 40;
  std::string name = path;
  for (int links = 0;; ++links) {
    struct stat status {};
    if (::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      return name;
    }
    if (links == kMostLinks) {
      throw OutputFailure(systemWords(ELOOP));
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(name.c_str(), target.data(), target.size());
    if (length < 0) {
      throw OutputFailure(systemWords(errno));
    }
    target.resize(static_cast<std::size_t>(length));
    const std::size_t slash = name.rfind('/');
    name = target.starts_with('/') || slash == std::string::npos
               ? target
               : name.substr(0, slash + 1) + target;
  }
}

// Gives the new file the old one's owner and group, which only a privileged run may do for
// the owner: otherwise the group alone, where this user is one of it; then the old mode.
// Neither failing loosens anything: the file was made with the old mode less the umask.
void keepOwnerAndMode(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    static_cast<void>(::fchown(fd, static_cast<uid_t>(-1), old.st_gid));
  }
  static_cast<void>(::fchmod(fd, old.st_mode & 0777));
}

class PosixReplacement final : public Replacement {
 public:
  PosixReplacement(Descriptor file, std::string temporary, std::string final, std::string folder,
                   bool splitsHardLinks)
      : file_(std::move(file)),
        temporary_(std::move(temporary)),
        final_(std::move(final)),
        folder_(std::move(folder)),
        splitsHardLinks_(splitsHardLinks) {}
  ~PosixReplacement() override {
    // Unlinked while still locked, so that no other run can take it for its own stale file.
    if (!committed_) {
      ::unlink(temporary_.c_str());
    }
  }

  // The run hands its output on in large blocks already, so each goes to the file at once.
  void write(std::string_view bytes) override { writeAll(file_.get(), bytes.data(), bytes.size()); }

  void commit() override {
    if (::fsync(file_.get()) != 0) {
      throw OutputFailure(systemWords(errno));
    }
    // Renamed while the file is still open and locked: a run that starts now never sees an
    // unlocked temporary of a live run.
    if (::rename(temporary_.c_str(), final_.c_str()) != 0) {
      throw OutputFailure(systemWords(errno));
    }
    committed_ = true;
    // The rename reaches the disk with the folder. Its failure is not the output's: the new
    // file is in place already, and some file systems cannot sync a folder at all.
    const Descriptor folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) {
      ::fsync(folder.get());
    }
  }

  bool splitsHardLinks() const override { return splitsHardLinks_; }

 private:
  Descriptor file_;
  std::string temporary_;
  std::string final_;
  std::string folder_;
  bool splitsHardLinks_;
  bool committed_ = false;
};

ReadProblem problemOf(int error) {
  return readFailure(error).problem;
}

EntryKind kindOf(mode_t mode) {
  return S_ISREG(mode) ? EntryKind::File : S_ISDIR(mode) ? EntryKind::Folder : EntryKind::Other;
}

EntryStatus statusOf(const struct stat& status) {
  EntryStatus entry;
  entry.kind = kindOf(status.st_mode);
  entry.size = S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
  entry.modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 +
                   status.st_mtim.tv_nsec;
  entry.identity = {static_cast<std::uint64_t>(status.st_dev), 0,
                    static_cast<std::uint64_t>(status.st_ino)};
  return entry;
}

EntryStatus statusFailure(int error, bool link) {
  EntryStatus entry;
  entry.link = link;
  entry.problem = problemOf(error);
  entry.reason = systemWords(error);
  return entry;
}

class PosixReadableFile final : public ReadableFile {
 public:
  PosixReadableFile(Descriptor file, EntryStatus status)
      : file_(std::move(file)), status_(std::move(status)) {}

  const EntryStatus& status() const override { return status_; }

  PartRead readAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    PartRead part;
    while (part.count < size) {
      const ssize_t got = ::pread(file_.get(), buffer + part.count, size - part.count,
                                  static_cast<off_t>(offset + part.count));
      if (got < 0) {
        if (errno == EINTR) {
          continue;
        }
        return {0, true, systemWords(errno)};
      }
      if (got == 0) {
        break;
      }
      part.count += static_cast<std::size_t>(got);
    }
    return part;
  }

 private:
  Descriptor file_;
  EntryStatus status_;
};

// A regular file opened for reading, and its size in `status`; or in `status` why not.
struct OpenedFile {
  Descriptor file;
  WholeFile status;
};

OpenedFile openRegular(const std::string& path, std::size_t most, struct stat* opened = nullptr) {
  // Looked at before it is opened: opening a device may do something (rewind a tape, hang up a
  // modem), and only a regular file is ever read.
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    return {Descriptor(), readFailure(errno)};
  }
  if (WholeFile refused = refusalOf(status, most); refused.problem != ReadProblem::None) {
    return {Descriptor(), std::move(refused)};
  }
  // O_NONBLOCK: should the name have become a pipe since, the open does not wait for a writer.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) {
    return {Descriptor(), readFailure(errno)};
  }
  if (::fstat(file.get(), &status) != 0) {
    return {Descriptor(), readFailure(errno)};
  }
  WholeFile checked = refusalOf(status, most);
  if (opened != nullptr) {
    *opened = status;
  }
  return {std::move(file), std::move(checked)};
}

}  // namespace

WholeFile RealCollectionFiles::readWhole(const std::string& path, std::size_t most) {
  OpenedFile opened = openRegular(path, most);
  WholeFile whole = std::move(opened.status);
  if (whole.problem != ReadProblem::None) {
    return whole;
  }
  const Descriptor& file = opened.file;
  // The file may grow while it is read: one byte more than the bound tells that it did.
  const std::size_t cap = most < SIZE_MAX ? most + 1 : most;
  whole.bytes.resize(std::min<std::uint64_t>(whole.size + 1, cap));
  std::size_t filled = 0;
  for (;;) {
    if (filled == whole.bytes.size()) {
      if (filled > most) {
        return {{}, filled, ReadProblem::TooLarge, systemWords(EFBIG)};
      }
      whole.bytes.resize(std::min(cap, filled * 2 + 4096));
    }
    const std::size_t room = whole.bytes.size() - filled;
    const ssize_t count = ::read(file.get(), whole.bytes.data() + filled, room);
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      return readFailure(errno);
    }
    if (count == 0) {
      break;
    }
    filled += static_cast<std::size_t>(count);
    // A read that stops short of the room it had, with the file as large as its status said,
    // stopped at the file's end: asking again would only hear so. (A file that grew since
    // fills the byte past its size and is read on.)
    if (static_cast<std::size_t>(count) < room && filled == whole.size) {
      break;
    }
  }
  whole.bytes.resize(filled);
  return whole;
}

WholeFile RealCollectionFiles::readPart(const std::string& path, std::uint64_t offset,
                                        std::size_t count) {
  OpenedFile opened = openRegular(path, SIZE_MAX);
  WholeFile part = std::move(opened.status);
  if (part.problem != ReadProblem::None || offset >= part.size) {
    return part;
  }
  const Descriptor& file = opened.file;
  part.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(count, part.size - offset)));
  std::size_t filled = 0;
  while (filled < part.bytes.size()) {
    const ssize_t got = ::pread(file.get(), part.bytes.data() + filled, part.bytes.size() - filled,
                                static_cast<off_t>(offset + filled));
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return readFailure(errno);
    }
    if (got == 0) {
      break;  // cut short since its status was taken
    }
    filled += static_cast<std::size_t>(got);
  }
  part.bytes.resize(filled);
  return part;
}

std::unique_ptr<Replacement> RealCollectionFiles::beginReplacing(const std::string& given) {
  // The file a link names is the one replaced, beside itself: renaming over the link would put
  // a file where the link was and leave the file it names as it was.
  const std::string path = linkedName(given);
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") {
    throw OutputFailure(systemWords(EISDIR));
  }
  // Only a regular file is replaced: renaming over a folder fails late, and renaming over a
  // device or a pipe would put a file where the system had something else.
  struct stat status {};
  const bool old = ::stat(path.c_str(), &status) == 0;
  if (old) {
    if (S_ISDIR(status.st_mode)) {
      throw OutputFailure(systemWords(EISDIR));
    }
    if (!S_ISREG(status.st_mode)) {
      throw OutputFailure(kNotAFile);
    }
    // The folder alone decides whether a rename may replace the file, but a file this user may
    // not write is not this run's to replace. The effective ids decide, as they do for open.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
      throw OutputFailure(errno == EACCES || errno == EPERM ? std::string(kReadOnly)
                                                            : systemWords(errno));
    }
  } else if (errno != ENOENT) {
    throw OutputFailure(systemWords(errno));
  }

  const std::string prefix = temporaryPrefix(name);
  removeStaleTemporaries(folder, prefix);
  const std::string inFolder = folder == "/" ? "/" : folder + "/";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = inFolder + newTemporaryName(prefix);
    // Mode 0666 less the umask, as any new file the user makes; the old file's mode less the
    // umask when there is one, so that the new file is never open to more users than the old
    // one was, even before it is given the old mode itself.
    const mode_t mode = old ? status.st_mode & 0777 : 0666;
    Descriptor file(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode));
    if (file.get() < 0) {
      if (errno == EEXIST) {
        continue;
      }
      throw OutputFailure(systemWords(errno));
    }
    // Between the creation and the lock another run may have taken the new file for a stale
    // one: it then holds the lock or has removed the name, and this run tries another name.
    // A file system without locks keeps the file unlocked, and no run ever removes it.
    if (!lockWhole(file.get()) && (errno == EAGAIN || errno == EACCES)) {
      continue;
    }
    struct stat opened {};
    struct stat named {};
    if (::fstat(file.get(), &opened) != 0 || ::lstat(temporary.c_str(), &named) != 0 ||
        !sameFile(opened, named)) {
      continue;
    }
    if (old) {
      keepOwnerAndMode(file.get(), status);
    }
    return std::make_unique<PosixReplacement>(std::move(file), std::move(temporary), path, folder,
                                              old && status.st_nlink > 1);
  }
  throw OutputFailure(systemWords(EEXIST));
}

EntryStatus RealCollectionFiles::status(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    return statusFailure(errno, false);
  }
  const bool link = S_ISLNK(status.st_mode);
  if (link && ::stat(path.c_str(), &status) != 0) {
    return statusFailure(errno, true);
  }
  EntryStatus entry = statusOf(status);
  entry.link = link;
  return entry;
}

FolderListing RealCollectionFiles::listFolder(
    const std::string& path, const std::function<void(const FolderEntry&)>& each) {
  DIR* const listing = ::opendir(path.c_str());
  if (listing == nullptr) {
    return {false, problemOf(errno), systemWords(errno)};
  }
  FolderListing result{true, ReadProblem::None, {}};
  for (;;) {
    errno = 0;
    const dirent* const entry = ::readdir(listing);
    if (entry == nullptr) {
      if (errno != 0) {
        result.problem = problemOf(errno);
        result.reason = systemWords(errno);
      }
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    FolderEntry told{name, EntryKind::Missing, false};
#ifdef DT_UNKNOWN
    switch (entry->d_type) {
      case DT_REG:
        told.kind = EntryKind::File;
        break;
      case DT_DIR:
        told.kind = EntryKind::Folder;
        break;
      case DT_LNK:
        told.link = true;
        break;
      case DT_UNKNOWN:
        break;
      default:
        told.kind = EntryKind::Other;
        break;
    }
#endif
    each(told);
  }
  ::closedir(listing);
  return result;
}

OpenedForReading RealCollectionFiles::openForReading(const std::string& path) {
  struct stat status {};
  OpenedFile opened = openRegular(path, SIZE_MAX, &status);
  if (opened.status.problem != ReadProblem::None) {
    return {nullptr, opened.status.problem, std::move(opened.status.reason)};
  }
  return {std::make_unique<PosixReadableFile>(std::move(opened.file), statusOf(status)),
          ReadProblem::None,
          {}};
}

std::optional<std::string> RealCollectionFiles::absolutePath(const std::string& path) {
  std::string whole;
  if (!path.starts_with('/')) {
    std::string here(PATH_MAX, '\0');
    while (::getcwd(here.data(), here.size()) == nullptr) {
      if (errno != ERANGE) {
        return std::nullopt;
      }
      here.resize(here.size() * 2);
    }
    whole = here.c_str();
    whole += '/';
  }
  whole += path;
  // "." and ".." taken out by the names alone, as a link is never looked at.
  return withoutDotSteps(whole);
}

}  // namespace wadroll

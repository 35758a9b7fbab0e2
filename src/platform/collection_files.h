// CollectionFiles: the files of a collection as the modern form reads and writes them, and the
// modern form's only way to the disk. A folder is listed and an entry's status taken; a
// description file is read whole, up to a bound, and an archive opened for reading, without
// ever waiting on a pipe or a device, since only regular files are opened; the output replaces
// the old file only once it is whole, so a failure, a stop or a crash leaves the old one as it
// was; it takes the old file's place through a symbolic link, with the old file's permissions.
// Paths are UTF-8 with '/' or the platform's separators; on POSIX any bytes a name may hold.
// posix/collection_files.h and windows/collection_files.h are the real ones,
// platform/testing/memory_collection_files.h the double.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace wadroll {

enum class ReadProblem {
  None,
  NotFound,
  NotAllowed,  // permission denied, or locked by another program
  IsFolder,
  NotAFile,  // a pipe, a device, a socket: never opened, so never waited on
  TooLarge,  // larger than the bound: nothing is read
  Other,
};

struct WholeFile {
  std::string bytes;
  std::uint64_t size = 0;  // of the file on disk
  ReadProblem problem = ReadProblem::None;
  // The system's own words for the problem ("Permission denied"), for the user.
  std::string reason;
};

// On Windows a backslash separates folders as a slash does; on POSIX it is a byte of a name.
#ifdef _WIN32
inline constexpr bool kBackslashSeparates = true;
#else
inline constexpr bool kBackslashSeparates = false;
#endif

enum class EntryKind : std::uint8_t {
  Missing,  // nothing there, or its status could not be taken (EntryStatus::problem says)
  File,     // a regular file
  Folder,
  Other,    // a pipe, a device, a socket
};

// What tells one file from another however it is named: the device and inode on POSIX, the
// volume's serial number and the 128-bit file id on Windows (`high` is 0 on POSIX).
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The status of an entry, symbolic links followed.
struct EntryStatus {
  EntryKind kind = EntryKind::Missing;
  bool link = false;  // the path itself is a symbolic link, and the rest is of what it leads to
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // nanoseconds since 1970-01-01 00:00 UTC
  FileIdentity identity{};
  // Why the kind is Missing: NotFound for nothing there (a link to nothing included),
  // NotAllowed or Other when the status could not be taken; `reason` is the system's words
  // ("Too many levels of symbolic links").
  ReadProblem problem = ReadProblem::None;
  std::string reason{};
};

// One entry of a folder as its listing tells it, without a look at the entry itself: `kind`
// is Missing where the listing does not say, and a link's kind is that of the link, not of
// what it leads to (take its status for that).
struct FolderEntry {
  std::string_view name;  // valid for the call only
  EntryKind kind = EntryKind::Missing;
  bool link = false;
};

struct FolderListing {
  // False when the folder could not be listed at all; true with a reason when the listing
  // stopped part way, after the entries handed on.
  bool opened = false;
  ReadProblem problem = ReadProblem::None;
  std::string reason{};  // the system's words
};

// A part of a file read: `count` bytes, fewer than asked only at the file's end; or none and
// the system's words for why.
struct PartRead {
  std::size_t count = 0;
  bool failed = false;
  std::string reason{};
};

// A regular file open for reading, as an archive is read: from any place, in any order. The
// file stays open until it is destroyed.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  // The status of the file as opened, not of what its name may lead to since.
  virtual const EntryStatus& status() const = 0;
  // Reads at most `size` bytes from `offset` into `buffer`.
  virtual PartRead readAt(std::uint64_t offset, char* buffer, std::size_t size) = 0;
};

struct OpenedForReading {
  std::unique_ptr<ReadableFile> file;  // null when refused, and then `problem` says why
  ReadProblem problem = ReadProblem::None;
  std::string reason{};
};

// The output could not be written, renamed into place or even begun; the old file is intact.
class OutputFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An output being written beside its final name. Destroying it without commit() removes what
// was written and leaves the old file alone.
class Replacement {
 public:
  virtual ~Replacement() = default;
  // Raises OutputFailure.
  virtual void write(std::string_view bytes) = 0;
  // Makes the data durable, then puts the new file in the old one's place in one step. Raises
  // OutputFailure, after which the old file is still in place.
  virtual void commit() = 0;
  // Whether the old file has other names (hard links): they keep the old contents, since the
  // new file takes the place of this name only.
  virtual bool splitsHardLinks() const = 0;
};

// How the name of an output ends while it is being written beside its final name, as a hidden
// file (".NAME.XXXXXX.wadroll-part"). A folder's walk passes such files over: they are this
// program's, not the collection's.
inline constexpr std::string_view kReplacementSuffix = ".wadroll-part";

// Why an output that this user may not write is not replaced, though the folder would let it:
// a read-only file is kept as a file should be that its owner marked so.
inline constexpr const char* kReadOnly = "the file is read-only";

class CollectionFiles {
 public:
  virtual ~CollectionFiles() = default;
  // Reads the regular file at `path` whole when it holds at most `most` bytes. Safe to call
  // from several threads at once: a run reads its files on a few.
  virtual WholeFile readWhole(const std::string& path, std::size_t most) = 0;
  // Reads at most `count` bytes of the regular file at `path` from `offset` on (fewer at its
  // end, none past it), as a WAD's header and directory are read without its lumps; `size` is
  // the whole file's. Refuses what readWhole refuses but a large file. Thread-safe as it is.
  virtual WholeFile readPart(const std::string& path, std::uint64_t offset,
                             std::size_t count) = 0;
  // Begins the output that will replace `path`, and first removes what an earlier run killed
  // before its end left beside it. A symbolic link is followed to the file it names, which is
  // the one replaced (the link stays), and the new file is written beside that one with its
  // permissions (and its owner and group, where the run may give them). Raises OutputFailure,
  // writing nothing, for an old file that is not a regular one or that this user may not write
  // (kReadOnly).
  virtual std::unique_ptr<Replacement> beginReplacing(const std::string& path) = 0;

  // The status of the entry at `path`, symbolic links followed. Thread-safe.
  virtual EntryStatus status(const std::string& path) = 0;
  // Hands each entry of the folder at `path` to `each`, in the order the system keeps them,
  // "." and ".." left out, as is a name that has no UTF-8 spelling (a lone UTF-16 surrogate on
  // Windows).
  virtual FolderListing listFolder(const std::string& path,
                                   const std::function<void(const FolderEntry&)>& each) = 0;
  // Opens the regular file at `path` for reading, and refuses what readPart refuses, unopened.
  // Thread-safe.
  virtual OpenedForReading openForReading(const std::string& path) = 0;
  // `path` from the current folder on, with '/' between folders, "." and ".." taken out
  // without following links ("/home/me/wads/out.htm", "C:/wads/out.htm"); nothing when the
  // current folder cannot be told.
  virtual std::optional<std::string> absolutePath(const std::string& path) = 0;
};

// What the temporary files of an output into `name` (a name without its folder) are called:
// they begin with the prefix and end with kReplacementSuffix, with a few random characters
// between. A long name is shortened so that its temporary names still fit a folder entry.
std::string temporaryPrefix(std::string_view name);

// A new temporary name for an output whose temporaries begin with `prefix`: the prefix, six
// random letters and digits, kReplacementSuffix.
std::string newTemporaryName(std::string_view prefix);

// Whether the folder entry `entry` is a temporary file of an output whose temporaries begin
// with `prefix`, as newTemporaryName makes them.
bool isTemporaryOf(std::string_view entry, std::string_view prefix);

// An absolute path with '/' between its folders, its "." and ".." steps taken out by the names
// alone ("/a/./b/../c" gives "/a/c"), as absolutePath gives paths: a link is never looked at.
// The root stays "/".
std::string withoutDotSteps(std::string_view absolute);

}  // namespace wadroll

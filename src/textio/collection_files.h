// CollectionFiles: the files of a collection as the modern form reads and writes them. A
// description file is read whole, up to a bound, without ever waiting on a pipe or a device;
// the output replaces the old file only once it is whole, so a failure, a stop or a crash
// leaves the old one as it was. Paths are UTF-8 with '/' or the platform's separators; on
// POSIX any bytes a name may hold. posix/collection_files.h and windows/collection_files.h are
// the real ones, testing/memory_collection_files.h the double.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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
};

// How the name of an output ends while it is being written beside its final name, as a hidden
// file (".NAME.XXXXXX.wadroll-part"). A folder's walk passes such files over: they are this
// program's, not the collection's.
inline constexpr std::string_view kReplacementSuffix = ".wadroll-part";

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
  // before its end left beside it. Raises OutputFailure.
  virtual std::unique_ptr<Replacement> beginReplacing(const std::string& path) = 0;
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

}  // namespace wadroll

// Where the description files of a modern run come from: the paths of the command line, each a
// folder walked for `.txt` files and archives, a file named directly, or `@LIST`, a list file naming files
// and folders one a line. Files are handed on as they are found, each folder's entries sorted as
// a person sorts names, so that memory does not grow with the number of files: only with the
// depth of the folders (the folders on the way down) and with their number (which were walked
// already); a path that cannot be followed is a problem handed on beside them, and the search
// goes on.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/collection_files.h"

namespace wadroll {

struct FoundFile {
  // As the user spelled it: under a folder as given (`maps/e1.txt` under `maps`), or as a list
  // names it, put under the list's folder unless absolute. Separators are '/'; the rest is the
  // file system's bytes (UTF-8 on Windows).
  std::string path;
  // Given directly or by a list, so always read; false for a file found in a folder, read only
  // when it reads as the template.
  bool named = false;
  // An archive of the same name in the same folder (`foo.zip` beside `foo.txt`), as the public
  // add-on archives keep an add-on: the same add-on, read from the loose file. Spelled as
  // `path` is; empty when there is none or the file was named.
  std::string archive{};
  // A WAD of the same name in the same folder (`foo.wad` beside `foo.txt`), the add-on itself
  // as it is played; spelled and found as `archive` is.
  std::string wad{};
  // One of the command line's own paths, not one that a list names: whether any of them could
  // be read decides whether the run writes at all.
  bool given = false;
};

// What the search hands on, in the order of the command line and of each folder.
class FoundFiles {
 public:
  virtual ~FoundFiles() = default;
  virtual void found(const FoundFile& file) = 0;
  // A path that is missing, a folder that cannot be read, a list that cannot be read: `message`
  // is the system's own words ("No such file or directory").
  virtual void problem(const std::string& path, const std::string& message) = 0;
  // A file in a folder that is not a `.txt`: passed over, named for a verbose run.
  virtual void passedOver(const std::string& path) { static_cast<void>(path); }
  // A folder walked already, met again through a symbolic link (one leading back up, or two
  // folders linking to each other) or as a path given after a link led there: passed over,
  // named for a verbose run.
  virtual void walkedAlready(const std::string& path) { static_cast<void>(path); }
};

struct FindCounts {
  std::size_t foldersWalked = 0;  // every folder whose entries were read, subfolders included
  std::size_t listsRead = 0;
  // The command line's lists and folders that could not be read at all; its files are read by
  // the run, which tells those itself.
  std::size_t givenUnread = 0;
};

// The most a list file may hold; a list of a few hundred thousand paths fits many times over.
inline constexpr std::size_t kMostListBytes = 64 * 1024 * 1024;

// Follows every path in order: "@LIST" reads LIST through `files`; a folder is walked (its
// subfolders included, symbolic links followed), each folder once however many ways lead to it;
// anything else is a file named directly. Raises nothing for a path that cannot be followed.
FindCounts findFiles(const std::vector<std::string>& paths, CollectionFiles& files,
                     FoundFiles& sink);

// True for "@LIST", a path that names a list of paths rather than a file or a folder ("@" alone
// names a file).
bool isListPath(std::string_view path);

// True for a name that a folder's walk takes as an add-on's: a description file, one ending in
// `.txt` in any letter case with something before it, or an archive (reading/archives/archive_file.h).
// Only the cheap first filter of which entries are handed on: what each file is, the run's
// examination decides once it looks at it (modern/catalogue/file_content).
bool isCandidateName(std::string_view name);

}  // namespace wadroll

#include "modern/sources/found_files.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "reading/archives/archive_file.h"
#include "reading/charset/text_decoding.h"
#include "modern/sources/natural_order.h"
#include "text/ascii.h"
#include "text/memory_lines.h"

namespace wadroll {
namespace {

std::string withSlashes(std::string path) {
  if constexpr (kBackslashSeparates) {
    std::replace(path.begin(), path.end(), '\\', '/');
  }
  return path;
}

// The system's words for an error no call of the collection's files gives.
std::string reasonOf(std::errc error) {
  std::string words = std::make_error_code(error).message();
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ' ||
                            words.back() == '.')) {
    words.pop_back();
  }
  return words;
}

// A link that leads back into a folder being walked would walk it forever: the system's words
// for a loop of links, as POSIX words them.
constexpr const char* kLeadsBackUp = "Too many levels of symbolic links";

// The entry `name` of the folder `folder`, as the system is to open it: "C:" names the current
// folder of drive C on Windows, so its entries are "C:name".
std::string inside(const std::string& folder, std::string_view name) {
  std::string path = folder;
  const bool drive = kBackslashSeparates && path.size() == 2 && path[1] == ':';
  if (!path.empty() && path.back() != '/' && !(kBackslashSeparates && path.back() == '\\') &&
      !drive) {
    path += '/';
  }
  path.append(name);
  return path;
}

std::string joined(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') {
    path += '/';
  }
  path.append(name);
  return path;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view line) {
  while (!line.empty() && isBlank(line.front())) {
    line.remove_prefix(1);
  }
  while (!line.empty() && isBlank(line.back())) {
    line.remove_suffix(1);
  }
  return line;
}

// Walks folders depth first, each one's entries in natural order, a folder's subfolder walked
// where its name falls among the files. Only the folders on the way down are held, each as its
// entries' names in one string: a folder of 200,000 files costs its names and 16 bytes each.
class Walker {
 public:
  Walker(CollectionFiles& files, FoundFiles& sink, FindCounts& counts)
      : files_(files), sink_(sink), counts_(counts) {}

  // False when the folder itself cannot be read.
  bool walk(const std::string& spelled, const std::string& folder) {
    if (!enter(spelled, folder, std::nullopt)) {
      return false;
    }
    while (!stack_.empty()) {
      Frame& top = stack_.back();
      if (top.next == top.entries.size()) {
        stack_.pop_back();
        continue;
      }
      const std::size_t index = top.next++;
      const Entry entry = top.entries[index];
      const std::string_view name(top.names.data() + entry.offset, entry.length);
      std::string path = joined(top.spelled, name);
      switch (entry.kind) {
        case Kind::Candidate: {
          const auto pathOfPair = [&top](std::uint32_t pair) {
            if (pair == kNoPair) {
              return std::string();
            }
            const Entry& paired = top.entries[pair];
            return joined(top.spelled,
                          std::string_view(top.names.data() + paired.offset, paired.length));
          };
          sink_.found({std::move(path), false, pathOfPair(entry.pair), pathOfPair(entry.wad)});
          break;
        }
        case Kind::Paired:
          break;
        case Kind::Other:
          sink_.passedOver(path);
          break;
        case Kind::Failed:
          sink_.problem(path, top.errorOf(index));
          break;
        case Kind::Folder:
          enter(path, inside(top.opened, name), std::nullopt);
          break;
        case Kind::FolderLink: {
          std::string opened = inside(top.opened, name);
          const EntryStatus status = files_.status(opened);
          if (status.problem != ReadProblem::None) {
            sink_.problem(path, status.reason);
          } else if (leadsBackUp(status.identity)) {
            sink_.problem(path, kLeadsBackUp);
          } else {
            enter(path, std::move(opened), status.identity);
          }
          break;
        }
      }
    }
    return true;
  }

 private:
  // Paired: an archive or a WAD handed on with the description file of its name
  // (FoundFile::archive, FoundFile::wad).
  enum class Kind : std::uint8_t { Candidate, Other, Failed, Folder, FolderLink, Paired };
  static constexpr std::uint32_t kNoPair = UINT32_MAX;
  struct Entry {
    std::uint32_t offset;  // in the folder's `names`
    std::uint16_t length;
    Kind kind;
    std::uint32_t pair;  // kNoPair, or a description file's archive among the entries
    std::uint32_t wad;   // kNoPair, or a description file's WAD
  };
  struct Frame {
    std::string spelled;  // as handed out
    std::string opened;   // as the system is to open it
    // To tell a link that leads back up: taken only once a link to a folder is met, so that a
    // walk without links looks at no folder but to list it.
    std::optional<FileIdentity> identity;
    std::string names;
    std::vector<Entry> entries;
    std::vector<std::pair<std::size_t, std::string>> errors;  // of the Failed entries
    std::size_t next = 0;

    std::string errorOf(std::size_t index) const {
      for (const auto& [at, error] : errors) {
        if (at == index) {
          return error;
        }
      }
      return {};
    }
  };

  bool leadsBackUp(const FileIdentity& identity) {
    return std::any_of(stack_.begin(), stack_.end(), [&](Frame& frame) {
      if (!frame.identity) {
        const EntryStatus status = files_.status(frame.opened);
        // A folder whose status cannot be taken is no folder a link can be seen to lead to.
        frame.identity = status.problem == ReadProblem::None ? status.identity : FileIdentity{};
      }
      return *frame.identity == identity && identity != FileIdentity{};
    });
  }

  bool enter(const std::string& spelled, std::string opened,
             std::optional<FileIdentity> identity) {
    Frame frame{spelled, std::move(opened), identity, {}, {}, {}, 0};
    if (!list(frame)) {
      return false;
    }
    stack_.push_back(std::move(frame));
    return true;
  }

  // Reads the folder's entries and sorts them; false, after telling why, when it cannot.
  bool list(Frame& frame) {
    struct Failure {
      std::string name;
      std::string reason;
    };
    std::vector<Failure> failures;
    const FolderListing listing = files_.listFolder(frame.opened, [&](const FolderEntry& entry) {
      const std::string_view name = entry.name;
      // An output being written into this folder, by this run or another, is no file of the
      // collection.
      if (name.starts_with('.') && name.ends_with(kReplacementSuffix)) {
        return;
      }
      const bool candidate = isCandidateName(name);
      EntryKind type = entry.kind;
      bool link = entry.link;
      Kind kind = Kind::Other;
      if (link || type == EntryKind::Missing) {
        const EntryStatus status = files_.status(inside(frame.opened, name));
        if (status.problem != ReadProblem::None) {
          // A link to nothing matters only where a description file was meant.
          if (!candidate && status.problem == ReadProblem::NotFound) {
            return;
          }
          failures.push_back({std::string(name), status.reason});
          kind = Kind::Failed;
        }
        type = status.kind;
        link = link || status.link;
      }
      if (kind != Kind::Failed) {
        if (type == EntryKind::Folder) {
          kind = link ? Kind::FolderLink : Kind::Folder;
        } else if (candidate) {
          kind = Kind::Candidate;
        } else if (type != EntryKind::File) {
          return;  // a pipe, a socket or a device among the files is no text file
        }
      }
      if (name.size() > UINT16_MAX || frame.names.size() + name.size() > UINT32_MAX) {
        return;
      }
      frame.entries.push_back({static_cast<std::uint32_t>(frame.names.size()),
                               static_cast<std::uint16_t>(name.size()), kind, kNoPair, kNoPair});
      frame.names += name;
    });
    if (!listing.opened) {
      sink_.problem(frame.spelled, listing.reason);
      return false;
    }
    ++counts_.foldersWalked;
    const std::string_view names = frame.names;
    const auto nameOf = [names](const Entry& entry) {
      return names.substr(entry.offset, entry.length);
    };
    std::sort(
        frame.entries.begin(), frame.entries.end(),
        [&nameOf](const Entry& a, const Entry& b) { return naturalLess(nameOf(a), nameOf(b)); });
    pairWithTexts(frame, nameOf);
    for (const Failure& failure : failures) {
      for (std::size_t at = 0; at < frame.entries.size(); ++at) {
        if (frame.entries[at].kind == Kind::Failed && nameOf(frame.entries[at]) == failure.name) {
          frame.errors.emplace_back(at, failure.reason);
        }
      }
    }
    if (listing.problem != ReadProblem::None) {
      // What was listed before the folder failed is still walked.
      sink_.problem(frame.spelled, listing.reason);
    }
    return true;
  }

  // An archive whose name is a description file's, letter case ignored, is that add-on's
  // archive: `foo.zip` beside `foo.txt`; so is a WAD its WAD. The first of a name takes the file.
  // The names only pair the files; the examination tells what each of them holds.
  template <typename NameOf>
  static void pairWithTexts(Frame& frame, const NameOf& nameOf) {
    const auto folded = [](std::string_view text) {
      std::string out(text);
      for (char& c : out) {
        c = asciiLower(c);
      }
      return out;
    };
    std::unordered_map<std::string, std::size_t> texts;
    for (std::size_t at = 0; at < frame.entries.size(); ++at) {
      const std::string_view name = nameOf(frame.entries[at]);
      if (frame.entries[at].kind == Kind::Candidate && !hasArchiveName(name)) {
        texts.emplace(folded(name.substr(0, name.size() - 4)), at);
      }
    }
    if (texts.empty()) {
      return;
    }
    for (std::size_t at = 0; at < frame.entries.size(); ++at) {
      Entry& entry = frame.entries[at];
      const std::string_view name = nameOf(entry);
      const bool archive = entry.kind == Kind::Candidate && hasArchiveName(name);
      const bool wad = entry.kind == Kind::Other && endsWithFolded(name, ".wad");
      if (!archive && !wad) {
        continue;
      }
      const auto text =
          texts.find(folded(archive ? archiveBaseName(name) : name.substr(0, name.size() - 4)));
      if (text == texts.end()) {
        continue;
      }
      std::uint32_t& pair = archive ? frame.entries[text->second].pair
                                    : frame.entries[text->second].wad;
      if (pair == kNoPair) {
        pair = static_cast<std::uint32_t>(at);
        entry.kind = Kind::Paired;
      }
    }
  }

  CollectionFiles& files_;
  FoundFiles& sink_;
  FindCounts& counts_;
  std::vector<Frame> stack_;
};

class Search {
 public:
  Search(CollectionFiles& files, FoundFiles& sink) : files_(files), sink_(sink) {}

  FindCounts run(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
      const bool read = isListPath(path) ? readList(path.substr(1))
                                                               : follow(path, true);
      counts_.givenUnread += read ? 0 : 1;
    }
    return counts_;
  }

 private:
  // A folder is walked; anything else is a file named directly, and reading it tells what it
  // is. False when the path leads nowhere: a folder that cannot be read, a name no path can
  // hold.
  bool follow(const std::string& given, bool fromCommandLine) {
    const std::string spelled = withSlashes(given);
    // Windows keeps names in UTF-16, which bytes that are not UTF-8 do not spell.
    if (kBackslashSeparates && !isValidUtf8(given)) {
      sink_.problem(spelled, reasonOf(std::errc::invalid_argument));
      return false;
    }
    // A path that cannot even be looked at is handed on as a file too: reading it reports
    // why, once, in the same words as for any other file.
    const EntryStatus status = files_.status(given);
    if (status.problem == ReadProblem::None && status.kind == EntryKind::Folder) {
      return Walker(files_, sink_, counts_).walk(spelled, given);
    }
    sink_.found({spelled, true, {}, {}, fromCommandLine});
    return true;
  }

  // False when the list cannot be read.
  bool readList(const std::string& list) {
    const WholeFile whole = files_.readWhole(list, kMostListBytes);
    if (whole.problem != ReadProblem::None) {
      sink_.problem(withSlashes(list), whole.reason);
      return false;
    }
    ++counts_.listsRead;
    // Its lines count from the list's own folder, spelled as the list was.
    std::size_t cut = list.rfind('/');
    if constexpr (kBackslashSeparates) {
      const std::size_t backslash = list.rfind('\\');
      if (backslash != std::string::npos && (cut == std::string::npos || backslash > cut)) {
        cut = backslash;
      }
    }
    const std::string folder = cut == std::string::npos ? std::string() : list.substr(0, cut + 1);
    std::string_view text = whole.bytes;
    if (text.starts_with("\xEF\xBB\xBF")) {
      text.remove_prefix(3);
    }
    MemoryLines lines(text);
    for (std::string_view line; lines.next(line);) {
      line = trimmed(line);
      if (line.empty() || line.front() == '#') {
        continue;
      }
      follow(rooted(line) ? std::string(line) : folder + std::string(line), false);
    }
    return true;
  }

  // True for a line that says where it starts: "/wads/x.txt", and on Windows also "C:x.txt" or
  // "\wads\x.txt". Such a line is taken as it is.
  static bool rooted(std::string_view line) {
    if (line.starts_with('/')) {
      return true;
    }
    return kBackslashSeparates &&
           (line.starts_with('\\') || (line.size() >= 2 && line[1] == ':'));
  }

  CollectionFiles& files_;
  FoundFiles& sink_;
  FindCounts counts_;
};

}  // namespace

bool isListPath(std::string_view path) {
  return path.size() > 1 && path.front() == '@';
}

bool isCandidateName(std::string_view name) {
  if (hasArchiveName(name)) {
    return true;
  }
  return endsWithFolded(name, ".txt");
}

FindCounts findFiles(const std::vector<std::string>& paths, CollectionFiles& files,
                     FoundFiles& sink) {
  return Search(files, sink).run(paths);
}

}  // namespace wadroll

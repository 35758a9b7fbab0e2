#include "modern/sources/found_files.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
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

// Puts the entry `name` after the folder `path`, as the system is to open it: "C:" names the
// current folder of drive C on Windows, so its entries are "C:name".
void appendInside(std::string& path, std::string_view name) {
  const bool drive = kBackslashSeparates && path.size() == 2 && path[1] == ':';
  if (!path.empty() && path.back() != '/' && !(kBackslashSeparates && path.back() == '\\') &&
      !drive) {
    path += '/';
  }
  path.append(name);
}

// Puts the entry `name` after the folder `path`, as paths are handed out.
void appendJoined(std::string& path, std::string_view name) {
  if (!path.empty() && path.back() != '/') {
    path += '/';
  }
  path.append(name);
}

std::string inside(std::string path, std::string_view name) {
  appendInside(path, name);
  return path;
}

std::string joined(std::string path, std::string_view name) {
  appendJoined(path, name);
  return path;
}

struct IdentityHash {
  std::size_t operator()(const FileIdentity& identity) const {
    const std::hash<std::uint64_t> hash;
    return hash(identity.low) ^ (hash(identity.device) * 31) ^ (hash(identity.high) * 131);
  }
};

// The folders a run has walked, told by what they are rather than by the way to them: a
// folder that links lead to from several places, or from inside itself, is walked once. A
// folder whose system tells no file id is walked wherever it is met.
class WalkedFolders {
 public:
  // False when the folder was walked already.
  bool take(const FileIdentity& identity) {
    return (identity.high == 0 && identity.low == 0) || walked_.insert(identity).second;
  }

 private:
  std::unordered_set<FileIdentity, IdentityHash> walked_;
};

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
// entries' names in one string, and the way down to the deepest as one path: a folder of 200,000
// files costs its names and 16 bytes each, and a folder 2,000 levels down its path once.
class Walker {
 public:
  Walker(CollectionFiles& files, FoundFiles& sink, FindCounts& counts, WalkedFolders& walked)
      : files_(files), sink_(sink), counts_(counts), walked_(walked) {}

  // False when the folder itself cannot be read.
  bool walk(const std::string& spelled, const std::string& folder) {
    spelled_ = spelled;
    opened_ = folder;
    if (!enter()) {
      return false;
    }
    while (!stack_.empty()) {
      Frame& top = stack_.back();
      if (top.next == top.entries.size()) {
        stack_.pop_back();
        continue;
      }
      // Back from the path of a subfolder walked last to this folder's.
      spelled_.resize(top.spelledLength);
      opened_.resize(top.openedLength);
      const std::size_t index = top.next++;
      const Entry entry = top.entries[index];
      const std::string_view name = top.nameOf(entry);
      switch (entry.kind) {
        case Kind::Candidate: {
          const auto pathOfPair = [this, &top](std::uint32_t pair) {
            return pair == kNoPair ? std::string() : joined(spelled_, top.nameOf(top.entries[pair]));
          };
          sink_.found({joined(spelled_, name), false, pathOfPair(entry.pair), pathOfPair(entry.wad)});
          break;
        }
        case Kind::Paired:
          break;
        case Kind::Other:
          sink_.passedOver(joined(spelled_, name));
          break;
        case Kind::Failed:
          sink_.problem(joined(spelled_, name), top.errorOf(index));
          break;
        case Kind::Folder: {
          // `name` goes with `top` once a subfolder is entered.
          appendJoined(spelled_, name);
          appendInside(opened_, name);
          const EntryStatus status = files_.status(opened_);
          if (status.problem != ReadProblem::None) {
            sink_.problem(spelled_, status.reason);
          } else if (!walked_.take(status.identity)) {
            sink_.walkedAlready(spelled_);
          } else {
            enter();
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
  enum class Kind : std::uint8_t { Candidate, Other, Failed, Folder, Paired };
  static constexpr std::uint32_t kNoPair = UINT32_MAX;
  struct Entry {
    std::uint32_t offset;  // in the folder's `names`
    std::uint16_t length;
    Kind kind;
    std::uint32_t pair;  // kNoPair, or a description file's archive among the entries
    std::uint32_t wad;   // kNoPair, or a description file's WAD
  };
  struct Frame {
    // How much of the walker's two paths is this folder's.
    std::size_t spelledLength = 0;
    std::size_t openedLength = 0;
    std::string names;
    std::vector<Entry> entries;
    std::vector<std::pair<std::size_t, std::string>> errors;  // of the Failed entries
    std::size_t next = 0;

    std::string_view nameOf(const Entry& entry) const {
      return std::string_view(names).substr(entry.offset, entry.length);
    }
    std::string errorOf(std::size_t index) const {
      for (const auto& [at, error] : errors) {
        if (at == index) {
          return error;
        }
      }
      return {};
    }
  };

  // Lists the folder at the walker's paths, taken as walked already (so that one that cannot be
  // listed is told once), and puts it on the way down.
  bool enter() {
    Frame frame;
    frame.spelledLength = spelled_.size();
    frame.openedLength = opened_.size();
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
    const FolderListing listing = files_.listFolder(opened_, [&](const FolderEntry& entry) {
      const std::string_view name = entry.name;
      // An output being written into this folder, by this run or another, is no file of the
      // collection.
      if (name.starts_with('.') && name.ends_with(kReplacementSuffix)) {
        return;
      }
      const bool candidate = isCandidateName(name);
      EntryKind type = entry.kind;
      Kind kind = Kind::Other;
      if (entry.link || type == EntryKind::Missing) {
        const EntryStatus status = files_.status(inside(opened_, name));
        if (status.problem != ReadProblem::None) {
          // A link to nothing matters only where a description file was meant.
          if (!candidate && status.problem == ReadProblem::NotFound) {
            return;
          }
          failures.push_back({std::string(name), status.reason});
          kind = Kind::Failed;
        }
        type = status.kind;
      }
      if (kind != Kind::Failed) {
        if (type == EntryKind::Folder) {
          kind = Kind::Folder;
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
      sink_.problem(spelled_, listing.reason);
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
      sink_.problem(spelled_, listing.reason);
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
  WalkedFolders& walked_;
  // The way to the folder being walked, as handed out and as the system is to open it.
  std::string spelled_;
  std::string opened_;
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
      if (!walked_.take(status.identity)) {
        sink_.walkedAlready(spelled);
        return true;
      }
      return Walker(files_, sink_, counts_, walked_).walk(spelled, given);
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
  // Every folder of the run, however it was reached: one identity (24 bytes and the set's own
  // few dozen) a folder.
  WalkedFolders walked_;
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

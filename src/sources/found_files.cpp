#include "sources/found_files.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "archives/archive_file.h"
#include "sources/natural_order.h"
#include "textio/ascii.h"
#include "textio/memory_lines.h"

namespace wadroll {
namespace {

namespace fs = std::filesystem;

// On Windows a backslash separates folders as a slash does; on POSIX it is a byte of a name.
constexpr bool kBackslashSeparates = fs::path::preferred_separator == '\\';

std::string withSlashes(std::string path) {
  if constexpr (kBackslashSeparates) {
    std::replace(path.begin(), path.end(), '\\', '/');
  }
  return path;
}

// Paths go in and out of std::filesystem as UTF-8: on POSIX that keeps a name's bytes as they
// are, on Windows it converts them from and to the system's UTF-16.
fs::path pathOf(std::string_view utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The system's words for an error, in the generic wording where one exists, so that a message
// reads the same on every system ("No such file or directory").
std::string reasonOf(const std::error_code& error) {
  const std::error_condition generic = error.default_error_condition();
  std::string words =
      generic.category() == std::generic_category() ? generic.message() : error.message();
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ' ||
                            words.back() == '.')) {
    words.pop_back();
  }
  return words;
}

std::string reasonOf(std::errc error) {
  return reasonOf(std::make_error_code(error));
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
// entries' names in one string: a folder of 200,000 files costs its names and 12 bytes each.
class Walker {
 public:
  Walker(FoundFiles& sink, FindCounts& counts) : sink_(sink), counts_(counts) {}

  // False when the folder itself cannot be read.
  bool walk(const std::string& spelled, const fs::path& folder) {
    std::error_code error;
    fs::path real = fs::canonical(folder, error);
    if (error) {
      real = fs::absolute(folder, error);
    }
    if (!enter(spelled, folder, std::move(real))) {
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
          sink_.problem(path, reasonOf(top.errorOf(index)));
          break;
        case Kind::Folder: {
          fs::path inside = top.path / pathOf(name);
          fs::path real = top.real / pathOf(name);
          enter(path, std::move(inside), std::move(real));
          break;
        }
        case Kind::FolderLink: {
          fs::path inside = top.path / pathOf(name);
          fs::path real = fs::canonical(inside, error);
          if (error) {
            sink_.problem(path, reasonOf(error));
          } else if (leadsBackUp(real)) {
            sink_.problem(path, reasonOf(std::errc::too_many_symbolic_link_levels));
          } else {
            enter(path, std::move(inside), std::move(real));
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
    fs::path path;        // as opened
    fs::path real;        // without links, to tell a link that leads back up
    std::string names;
    std::vector<Entry> entries;
    std::vector<std::pair<std::size_t, std::error_code>> errors;  // of the Failed entries
    std::size_t next = 0;

    std::error_code errorOf(std::size_t index) const {
      for (const auto& [at, error] : errors) {
        if (at == index) {
          return error;
        }
      }
      return {};
    }
  };

  bool leadsBackUp(const fs::path& real) const {
    return std::any_of(stack_.begin(), stack_.end(),
                       [&real](const Frame& frame) { return frame.real == real; });
  }

  bool enter(const std::string& spelled, fs::path path, fs::path real) {
    Frame frame{spelled, std::move(path), std::move(real), {}, {}, {}, 0};
    if (!list(frame)) {
      return false;
    }
    stack_.push_back(std::move(frame));
    return true;
  }

  // Reads the folder's entries and sorts them; false, after telling why, when it cannot.
  bool list(Frame& frame) {
    std::error_code error;
    fs::directory_iterator entries(frame.path, error);
    if (error) {
      sink_.problem(frame.spelled, reasonOf(error));
      return false;
    }
    ++counts_.foldersWalked;
    struct Failure {
      std::string name;
      std::error_code error;
    };
    std::vector<Failure> failures;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
      const fs::directory_entry& entry = *entries;
      std::string name;
      try {
        name = utf8Of(entry.path().filename());
      } catch (const std::exception&) {
        // A name that has no UTF-8 spelling (a lone UTF-16 surrogate on Windows) cannot be
        // handed out; it is passed over.
        continue;
      }
      // An output being written into this folder, by this run or another, is no file of the
      // collection.
      if (name.starts_with('.') && name.ends_with(kReplacementSuffix)) {
        continue;
      }
      std::error_code typeError;
      const bool link = entry.is_symlink(typeError);
      const bool folder = entry.is_directory(typeError);
      const bool candidate = isCandidateName(name);
      Kind kind = Kind::Other;
      if (typeError) {
        // A link to nothing matters only where a description file was meant.
        if (!candidate && typeError == std::errc::no_such_file_or_directory) {
          continue;
        }
        failures.push_back({name, typeError});
        kind = Kind::Failed;
      } else if (folder) {
        kind = link ? Kind::FolderLink : Kind::Folder;
      } else if (candidate) {
        kind = Kind::Candidate;
      } else if (!entry.is_regular_file(typeError) || typeError) {
        continue;  // a pipe, a socket or a device among the files is no text file
      }
      if (name.size() > UINT16_MAX || frame.names.size() + name.size() > UINT32_MAX) {
        continue;
      }
      frame.entries.push_back({static_cast<std::uint32_t>(frame.names.size()),
                               static_cast<std::uint16_t>(name.size()), kind, kNoPair, kNoPair});
      frame.names += name;
    }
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
          frame.errors.emplace_back(at, failure.error);
        }
      }
    }
    if (error) {
      // What was listed before the folder failed is still walked.
      sink_.problem(frame.spelled, reasonOf(error));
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
    fs::path path;
    try {
      path = pathOf(given);
    } catch (const std::exception&) {
      sink_.problem(spelled, reasonOf(std::errc::invalid_argument));
      return false;
    }
    // A path that cannot even be looked at is handed on as a file too: reading it reports
    // why, once, in the same words as for any other file.
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!error && fs::is_directory(status)) {
      return Walker(sink_, counts_).walk(spelled, path);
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
    try {
      const fs::path path = pathOf(line);
      return path.has_root_directory() || path.has_root_name();
    } catch (const std::exception&) {
      return false;
    }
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

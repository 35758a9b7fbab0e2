/*
 * Keeps a tree of files in one map from absolute path to entry, so that folder walks, reads and
 * output replacement run without a disk. Paths from callers pass through normal to become keys;
 * reading, listing and replacing then use resolve to follow symbolic links, and refusalOf turns a
 * failed resolve or a stored problem into the refusal that reads return. The map's order matters,
 * because listFolder scans the run of keys under one prefix. An output gathers its bytes apart and
 * changes the map only at commit, sharing the pending count and the chosen failure with its owner.
 */
#include "platform/testing/memory_collection_files.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace wadroll {
namespace {

constexpr const char* kNotFound = "No such file or directory";
constexpr const char* kLoops = "Too many levels of symbolic links";
// As many links as Linux follows in one path before it gives up.
constexpr int kMostLinks = 40;

// `key` must begin with '/'. "/maps/a.txt" gives "/maps", "/maps" gives "/", and "/" gives itself,
// which is where climbing loops stop. The view points into `key`.
std::string_view parentOf(std::string_view key) {
  const std::size_t slash = key.rfind('/');
  return slash == 0 ? std::string_view("/") : key.substr(0, slash);
}

// The path's steps, after "/" for a key.
std::vector<std::string_view> stepsOf(std::string_view key) {
  std::vector<std::string_view> steps;
  for (std::size_t at = 1; at < key.size();) {
    // The minimum turns "no further slash" into the end of the key, so "/maps/a.txt" gives "maps"
    // and "a.txt", and "/" gives no steps.
    const std::size_t end = std::min(key.find('/', at), key.size());
    steps.push_back(key.substr(at, end - at));
    at = end + 1;
  }
  return steps;
}

// Holds its own copy of the bytes, so a commit made after the opening does not change what is
// read.
class MemoryReadableFile final : public ReadableFile {
 public:
  MemoryReadableFile(std::string bytes, EntryStatus status)
      : bytes_(std::move(bytes)), status_(std::move(status)) {}
  const EntryStatus& status() const override { return status_; }
  PartRead readAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    // This also keeps the subtraction below from wrapping round; with 10 bytes, offset 8 and size
    // 4, the count is 2.
    if (offset >= bytes_.size()) {
      return {};
    }
    const std::size_t count = std::min<std::uint64_t>(size, bytes_.size() - offset);
    std::copy_n(bytes_.data() + offset, count, buffer);
    return {count, false, {}};
  }

 private:
  std::string bytes_;
  EntryStatus status_;
};

}  // namespace

// Counts as pending from construction until commit or, if never committed, destruction; done_
// keeps it from being counted down twice. It refers to its owner, which must outlive it.
class MemoryCollectionFiles::MemoryReplacement : public Replacement {
 public:
  MemoryReplacement(MemoryCollectionFiles& owner, std::string path, bool splitsHardLinks)
      : owner_(owner), path_(std::move(path)), splitsHardLinks_(splitsHardLinks) {
    ++owner_.pending_;
  }
  ~MemoryReplacement() override {
    if (!done_) {
      --owner_.pending_;
    }
  }
  void write(std::string_view bytes) override {
    if (owner_.failAt_ == FailAt::Write) {
      throw OutputFailure("No space left on device");
    }
    bytes_.append(bytes);
  }
  void commit() override {
    // Thrown before the map is touched, so the old contents stay and the destructor still counts
    // the output down.
    if (owner_.failAt_ == FailAt::Commit) {
      throw OutputFailure("Input/output error");
    }
    // Erased first so that put finds no old entry and gives a new inode; other hard links keep the
    // old inode and bytes.
    owner_.files_.erase(path_);
    owner_.add(path_, bytes_);
    done_ = true;
    --owner_.pending_;
  }
  bool splitsHardLinks() const override { return splitsHardLinks_; }

 private:
  MemoryCollectionFiles& owner_;
  std::string path_;  // where the output's links lead
  bool splitsHardLinks_;
  std::string bytes_;
  bool done_ = false;
};

std::string MemoryCollectionFiles::normal(std::string_view path) const {
  // A relative path counts from current_: "a.txt" in "/maps" becomes "/maps/a.txt".
  std::string whole = path.starts_with('/') || (kBackslashSeparates && path.starts_with('\\'))
                          ? std::string()
                          : current_ + "/";
  whole.append(path);
  if constexpr (kBackslashSeparates) {
    std::replace(whole.begin(), whole.end(), '\\', '/');
  }
  return withoutDotSteps(whole);
}

MemoryCollectionFiles::Stored& MemoryCollectionFiles::put(const std::string& path,
                                                         Stored stored) {
  const std::string key = normal(path);
  addFoldersOn(key);
  const auto found = files_.find(key);
  // An entry put again under its key keeps its identity; the inode passed in `stored` is ignored.
  stored.inode = found != files_.end() ? found->second.inode : nextInode_++;
  return files_[key] = std::move(stored);
}

void MemoryCollectionFiles::addFoldersOn(const std::string& key) {
  for (std::string_view folder = parentOf(key);; folder = parentOf(folder)) {
    // try_emplace leaves a folder that is already there alone, so its inode does not change.
    const auto [at, added] = files_.try_emplace(std::string(folder));
    if (added) {
      at->second.kind = EntryKind::Folder;
      at->second.inode = nextInode_++;
    }
    if (folder == "/") {
      break;
    }
  }
}

void MemoryCollectionFiles::add(const std::string& path, std::string_view bytes) {
  put(path, {EntryKind::File, std::string(bytes), ReadProblem::None, {}, {}, 0});
}

void MemoryCollectionFiles::addProblem(const std::string& path, ReadProblem problem,
                                       std::string reason) {
  put(path, {problem == ReadProblem::NotAFile ? EntryKind::Other : EntryKind::File,
             {},
             problem,
             std::move(reason),
             {},
             0});
}

void MemoryCollectionFiles::addFolder(const std::string& path) {
  put(path, {EntryKind::Folder, {}, ReadProblem::None, {}, {}, 0});
}

void MemoryCollectionFiles::addLink(const std::string& path, const std::string& target) {
  // The non-empty linkTarget, not the kind, is what marks a link, so `target` must not be empty.
  put(path, {EntryKind::Missing, {}, ReadProblem::None, {}, target, 0});
}

void MemoryCollectionFiles::addHardLink(const std::string& path, const std::string& existing) {
  // Both names share the inode, but each holds its own copy of the bytes. at throws if `existing`
  // is not there.
  const Stored same = files_.at(normal(existing));
  files_[normal(path)] = same;
}

void MemoryCollectionFiles::failListing(const std::string& path, ReadProblem problem,
                                        std::string reason, bool partWay) {
  // listFolder looks faults up by the resolved key, so `path` must be the folder's own path, not a
  // link to it.
  listingFaults_[normal(path)] = {problem, std::move(reason), partWay};
}

const std::string* MemoryCollectionFiles::contents(const std::string& path) const {
  // Links are not followed here, and the pointer goes stale once a commit replaces the entry.
  const auto found = files_.find(normal(path));
  return found == files_.end() || found->second.kind == EntryKind::Folder ? nullptr
                                                                          : &found->second.bytes;
}

// Each step of the path in turn: a link met on the way is replaced by its target, and the
// path then followed again from the start.
MemoryCollectionFiles::Resolved MemoryCollectionFiles::resolve(const std::string& path) const {
  std::string pending = normal(path);
  // The 41 passes allow 40 links and a last pass that meets none; a 41st link counts as a loop.
  for (int links = 0; links <= kMostLinks; ++links) {
    const std::vector<std::string_view> steps = stepsOf(pending);
    std::string key;
    const auto root = files_.find("/");
    // Starting from the root lets "/", which has no steps, resolve to the root folder.
    const Stored* stored = root == files_.end() ? nullptr : &root->second;
    std::size_t step = 0;
    for (; step < steps.size(); ++step) {
      key += '/';
      key += steps[step];
      const auto found = files_.find(key);
      stored = found == files_.end() ? nullptr : &found->second;
      if (stored == nullptr || !stored->linkTarget.empty()) {
        break;
      }
    }
    if (stored == nullptr) {
      return {pending, nullptr, false};  // the whole path, for an output to be made there
    }
    if (stored->linkTarget.empty()) {
      return {key.empty() ? "/" : key, stored, false};
    }
    // With "/maps/new" linking to "old", "/maps/new/a.txt" becomes "/maps/old", then gets its
    // remaining step back as "/maps/old/a.txt".
    std::string next = stored->linkTarget.starts_with('/')
                           ? stored->linkTarget
                           : std::string(parentOf(key)) + "/" + stored->linkTarget;
    for (++step; step < steps.size(); ++step) {
      next += '/';
      next += steps[step];
    }
    // The steps are views into `pending`, so it may change only once `next` is complete.
    pending = normal(next);
  }
  return {pending, nullptr, true};
}

WholeFile MemoryCollectionFiles::refusalOf(const Resolved& resolved) const {
  // Tested first because a loop also leaves `stored` null and would otherwise read as not found.
  if (resolved.loops) {
    return {{}, 0, ReadProblem::Other, kLoops};
  }
  if (resolved.stored == nullptr) {
    return {{}, 0, ReadProblem::NotFound, kNotFound};
  }
  if (resolved.stored->kind == EntryKind::Folder) {
    return {{}, 0, ReadProblem::IsFolder, "Is a directory"};
  }
  return {{}, 0, resolved.stored->problem, resolved.stored->reason};
}

WholeFile MemoryCollectionFiles::readWhole(const std::string& path, std::size_t most) {
  const Resolved resolved = resolve(path);
  if (WholeFile refused = refusalOf(resolved); refused.problem != ReadProblem::None) {
    return refused;
  }
  const std::string& bytes = resolved.stored->bytes;
  // A file of exactly `most` bytes is still read; a larger one gives its size but no bytes.
  if (bytes.size() > most) {
    return {{}, bytes.size(), ReadProblem::TooLarge, "File too large"};
  }
  return {bytes, bytes.size(), ReadProblem::None, {}};
}

WholeFile MemoryCollectionFiles::readPart(const std::string& path, std::uint64_t offset,
                                          std::size_t count) {
  WholeFile part = readWhole(path, SIZE_MAX);
  // substr throws for an offset beyond the end, hence the test. The size reported stays that of
  // the whole file.
  part.bytes = offset < part.bytes.size() ? part.bytes.substr(offset, count) : std::string();
  return part;
}

EntryStatus MemoryCollectionFiles::status(const std::string& path) {
  const auto named = files_.find(normal(path));
  EntryStatus status;
  // Whether it is a link is asked of the name itself, the rest of where it leads, so a dangling
  // link is both a link and not found.
  status.link = named != files_.end() && !named->second.linkTarget.empty();
  const Resolved resolved = resolve(path);
  if (resolved.loops || resolved.stored == nullptr) {
    status.problem = resolved.loops ? ReadProblem::Other : ReadProblem::NotFound;
    status.reason = resolved.loops ? kLoops : kNotFound;
    return status;
  }
  status.kind = resolved.stored->kind;
  status.size = status.kind == EntryKind::File ? resolved.stored->bytes.size() : 0;
  // Only the inode varies, so two entries have the same identity just when they are hard links of
  // one file.
  status.identity = {1, 0, resolved.stored->inode};
  return status;
}

FolderListing MemoryCollectionFiles::listFolder(
    const std::string& path, const std::function<void(const FolderEntry&)>& each) {
  const Resolved resolved = resolve(path);
  if (resolved.loops || resolved.stored == nullptr) {
    return {false, resolved.loops ? ReadProblem::Other : ReadProblem::NotFound,
            resolved.loops ? kLoops : kNotFound};
  }
  if (resolved.stored->kind != EntryKind::Folder) {
    return {false, ReadProblem::Other, "Not a directory"};
  }
  // Without partWay the fault refuses the listing here; with it, the fault is reported after the
  // entries are handed on.
  const auto fault = listingFaults_.find(resolved.key);
  if (fault != listingFaults_.end() && !fault->second.partWay) {
    return {false, fault->second.problem, fault->second.reason};
  }
  const std::string prefix = resolved.key == "/" ? "/" : resolved.key + "/";
  for (auto at = files_.lower_bound(prefix);
       at != files_.end() && at->first.starts_with(prefix); ++at) {
    const std::string_view name = std::string_view(at->first).substr(prefix.size());
    // Skips the root's own key and anything deeper: under "/maps/", "old/a.txt" is passed over,
    // while "old" has an entry of its own.
    if (name.empty() || name.find('/') != std::string_view::npos) {
      continue;
    }
    const bool link = !at->second.linkTarget.empty();
    each({name, link ? EntryKind::Missing : at->second.kind, link});
  }
  if (fault != listingFaults_.end()) {
    return {true, fault->second.problem, fault->second.reason};
  }
  return {true, ReadProblem::None, {}};
}

OpenedForReading MemoryCollectionFiles::openForReading(const std::string& path) {
  const Resolved resolved = resolve(path);
  if (WholeFile refused = refusalOf(resolved); refused.problem != ReadProblem::None) {
    return {nullptr, refused.problem, std::move(refused.reason)};
  }
  // Asked by the resolved key, so the opened file is not reported as a link even when `path` was
  // one.
  EntryStatus opened = status(resolved.key);
  return {std::make_unique<MemoryReadableFile>(resolved.stored->bytes, std::move(opened)),
          ReadProblem::None,
          {}};
}

std::unique_ptr<Replacement> MemoryCollectionFiles::beginReplacing(const std::string& path) {
  if (failAt_ == FailAt::Begin) {
    throw OutputFailure("No such file or directory");
  }
  // A path with nothing there is accepted, as a new output.
  const Resolved resolved = resolve(path);
  if (resolved.loops) {
    throw OutputFailure(kLoops);
  }
  const Stored* const old = resolved.stored;
  if (old != nullptr && old->kind == EntryKind::Folder) {
    throw OutputFailure("Is a directory");
  }
  if (old != nullptr && old->kind != EntryKind::File) {
    throw OutputFailure("Not a regular file");
  }
  if (old != nullptr && old->readOnly) {
    throw OutputFailure(kReadOnly);
  }
  // The count includes the old file itself, so more than one means another name shares its inode,
  // which the commit will part from this one.
  const bool splits =
      old != nullptr && std::count_if(files_.begin(), files_.end(), [old](const auto& entry) {
                          return entry.second.inode == old->inode;
                        }) > 1;
  // Given the resolved key, the commit replaces the file a link leads to and leaves the link in
  // place.
  return std::make_unique<MemoryReplacement>(*this, resolved.key, splits);
}

}  // namespace wadroll
